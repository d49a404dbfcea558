# Makes the tables afresh from this machine's ICU and compares them with the
# copy in the tree. Run by ctest: cmake -DMAKE_TABLES=... -DTABLES=... -DOUT=... -P
execute_process(COMMAND ${MAKE_TABLES} ${OUT} RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
    message(FATAL_ERROR "make_tables failed (${_status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${TABLES} ${OUT} RESULT_VARIABLE _same)
if(NOT _same EQUAL 0)
    message(FATAL_ERROR "${TABLES} is not what this machine's ICU gives; see ${OUT}, and "
                        "remake the tables (cmake --build BUILD --target yuanfen_remake_tables) "
                        "if the change is wanted")
endif()
message(STATUS "the tables in the tree are what ICU gives")
