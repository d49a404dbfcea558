# What the Windows build (the windows preset, cmake/mingw-w64-x86_64.cmake)
# needs beyond the core's own files: a static link, the libraries, and the zip.

# Linked statically, so the programs load no DLL but Windows' own.
add_link_options(-static)

# Header-only, and the same for every target: Debian's own, from the machine,
# but its folder alone, not the rest of /usr/include, whose headers are Linux's.
find_package(nlohmann_json 3.10 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
get_target_property(_json_include nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
list(GET _json_include 0 _json_include)
set(_json_alone ${PROJECT_BINARY_DIR}/nlohmann_json/include)
file(MAKE_DIRECTORY ${_json_alone})
file(CREATE_LINK ${_json_include}/nlohmann ${_json_alone}/nlohmann SYMBOLIC)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_json_alone})

# simdjson from Debian's source of the version the native build links
# (libsimdjson-dev), which scripts/deps.sh windows fetches into a cache; looked
# up at each configure, so that it follows the installed version.
set(YUANFEN_SIMDJSON_SOURCE "" CACHE PATH
    "simdjson's unpacked source; empty for Debian's, as scripts/deps.sh windows fetches it")
set(_simdjson ${YUANFEN_SIMDJSON_SOURCE})
if(NOT _simdjson)
    execute_process(
        COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/debian-source.sh --cached libsimdjson-dev
        OUTPUT_VARIABLE _simdjson ERROR_VARIABLE _simdjson_error
        RESULT_VARIABLE _simdjson_status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT _simdjson_status EQUAL 0)
        message(FATAL_ERROR "No simdjson source for the Windows build: ${_simdjson_error}")
    endif()
endif()
message(STATUS "simdjson from ${_simdjson}")
add_library(simdjson STATIC ${_simdjson}/src/simdjson.cpp)
target_include_directories(simdjson SYSTEM PUBLIC ${_simdjson}/include PRIVATE ${_simdjson}/src)
target_compile_features(simdjson PUBLIC cxx_std_17)
add_library(simdjson::simdjson ALIAS simdjson)

# The tests run under Wine, each in a Wine of its own.
if(BUILD_TESTING)
    set(CMAKE_CROSSCOMPILING_EMULATOR bash ${PROJECT_SOURCE_DIR}/tests/windows/wine_run.sh)
endif()

# The about page beside the programs, where the window's credit line leads
# unless YUANFEN_MAKER_PAGE names an address.
yuanfen_about_page(${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/about.html)

# yuanfen-<version>-windows-x64.zip: the programs stripped, the README, the
# licence and the about page, in one folder. Made once every folder is read, so that it finds the
# window program wherever that is added.
function(yuanfen_windows_zip)
    set(_name ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x64)
    set(_stage ${PROJECT_BINARY_DIR}/zip/${_name})
    set(_zip ${PROJECT_BINARY_DIR}/${_name}.zip)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/zip)
    set(_programs yuanfen-cli)
    if(TARGET yuanfen)
        list(PREPEND _programs yuanfen)
    endif()
    set(_commands COMMAND ${CMAKE_COMMAND} -E rm -rf ${_stage}
                  COMMAND ${CMAKE_COMMAND} -E make_directory ${_stage})
    set(_files)
    foreach(_program IN LISTS _programs)
        list(APPEND _commands COMMAND ${CMAKE_STRIP} -o ${_stage}/${_program}.exe
                              $<TARGET_FILE:${_program}>)
        list(APPEND _files ${_name}/${_program}.exe)
    endforeach()
    set(_others ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
                ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/about.html)
    foreach(_file IN LISTS _others)
        get_filename_component(_file_name ${_file} NAME)
        list(APPEND _commands COMMAND ${CMAKE_COMMAND} -E copy ${_file} ${_stage})
        list(APPEND _files ${_name}/${_file_name})
    endforeach()
    add_custom_command(OUTPUT ${_zip}
        ${_commands}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${_zip}
        COMMAND ${CMAKE_COMMAND} -E tar cf ${_zip} --format=zip ${_files}
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/zip
        DEPENDS ${_programs} ${_others}
        COMMENT "Making ${_name}.zip"
        VERBATIM)
    add_custom_target(windows_zip ALL DEPENDS ${_zip})
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL yuanfen_windows_zip)
