# The window's own tests under Wine: its pure helpers, and the window from
# outside, through a probe that reads windows as any Windows program can and
# the window with a table that fails to build.
add_executable(window_unit_test ${CMAKE_CURRENT_LIST_DIR}/window_unit_test.cpp)
target_link_libraries(window_unit_test PRIVATE yuanfen_win gtest_main yuanfen_build_options)
add_test(NAME window_unit_test COMMAND window_unit_test)
set_tests_properties(window_unit_test PROPERTIES LABELS windows TIMEOUT 300 SKIP_RETURN_CODE 77)

add_executable(window_probe ${CMAKE_CURRENT_LIST_DIR}/window_probe.cpp)
target_compile_definitions(window_probe PRIVATE UNICODE _UNICODE)
target_link_libraries(window_probe PRIVATE gdi32 user32 yuanfen_build_options)
target_link_options(window_probe PRIVATE -municode)

add_executable(window_table_fails WIN32 ${CMAKE_CURRENT_LIST_DIR}/window_table_fails.cpp
               $<TARGET_OBJECTS:yuanfen_win_resources>)
target_link_libraries(window_table_fails PRIVATE yuanfen_win yuanfen_build_options)
target_link_options(window_table_fails PRIVATE -municode)

# Run by the host's bash, not through the emulator: they start Wine themselves.
add_test(NAME window_e2e
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_e2e.sh $<TARGET_FILE:yuanfen>
                 $<TARGET_FILE:window_table_fails> $<TARGET_FILE:window_probe>)
set_tests_properties(window_e2e PROPERTIES LABELS windows TIMEOUT 300 SKIP_RETURN_CODE 77)
add_test(NAME window_storm
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_storm.sh $<TARGET_FILE:yuanfen>
                 $<TARGET_FILE:window_probe>)
set_tests_properties(window_storm PROPERTIES LABELS windows TIMEOUT 300 SKIP_RETURN_CODE 77)
set_tests_properties(window_e2e window_storm PROPERTIES
                     ENVIRONMENT YUANFEN_WINE_WORK=${CMAKE_CURRENT_BINARY_DIR}/wine)
