# Manual pages: yuanfen's is written by hand; yuanfen-cli's is made from its
# --help at build time, so a new option reaches the page by itself. Both are
# installed gzipped, as Debian wants them.
# Needs YUANFEN_RELEASE_DATE; help2man for the yuanfen-cli page.

include(${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake)
find_program(YUANFEN_HELP2MAN help2man)

# Both pages carry one date: SOURCE_DATE_EPOCH's when the packager sets it,
# else the date of the commit the tree was built from, else (a tree without
# git) the release's. So the same source always makes the same pages.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    # string(TIMESTAMP) reads SOURCE_DATE_EPOCH itself.
    string(TIMESTAMP YUANFEN_MAN_DATE "%Y-%m-%d" UTC)
else()
    set(YUANFEN_MAN_DATE "${YUANFEN_RELEASE_DATE}")
    find_package(Git QUIET)
    if(GIT_FOUND)
        # The tree may belong to another user than the one building it.
        set(_git ${GIT_EXECUTABLE} -c safe.directory=* -C ${PROJECT_SOURCE_DIR})
        execute_process(COMMAND ${_git} log -1 --format=%cs
                        OUTPUT_VARIABLE _commit_date RESULT_VARIABLE _status
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        execute_process(COMMAND ${_git} rev-parse --path-format=absolute --git-path logs/HEAD
                        OUTPUT_VARIABLE _head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(_status EQUAL 0 AND _commit_date MATCHES "^[0-9]+-[0-9]+-[0-9]+$")
            set(YUANFEN_MAN_DATE "${_commit_date}")
            # A new commit configures again, for its date.
            if(EXISTS "${_head_log}")
                set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_head_log}")
            endif()
        endif()
    endif()
endif()

set(_man_dir ${PROJECT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${_man_dir})

set(_pages)

# A build without the window installs no yuanfen, so no page for it either.
if(TARGET yuanfen)
    configure_file(${PROJECT_SOURCE_DIR}/man/yuanfen.1.in ${_man_dir}/yuanfen.1 @ONLY)
    yuanfen_gzip(${_man_dir}/yuanfen.1)
    list(APPEND _pages ${_man_dir}/yuanfen.1.gz)
endif()

if(YUANFEN_HELP2MAN)
    # help2man names the page after the program it runs, so the wrapper has
    # the program's name.
    file(GENERATE OUTPUT ${_man_dir}/wrapper/yuanfen-cli
         CONTENT "#!/bin/sh\nexec sh '${PROJECT_SOURCE_DIR}/man/help_for_help2man.sh' '$<TARGET_FILE:yuanfen-cli>' \"$@\"\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
    # help2man writes in the C locale unless told otherwise, which makes a "?"
    # of every Chinese character; C.UTF-8 is in every Debian.
    add_custom_command(
        OUTPUT ${_man_dir}/yuanfen-cli.1
        COMMAND ${YUANFEN_HELP2MAN} --locale=C.UTF-8 --no-info --section=1 --manual "User Commands"
                "--name=fate index of a boy's and a girl's name, for scripts"
                --include=${PROJECT_SOURCE_DIR}/man/yuanfen-cli.h2m
                --output=${_man_dir}/yuanfen-cli.1 ${_man_dir}/wrapper/yuanfen-cli
        # help2man writes only a month and year; the page gets the day too.
        COMMAND ${CMAKE_COMMAND} -DPAGE=${_man_dir}/yuanfen-cli.1 -DDATE=${YUANFEN_MAN_DATE}
                -P ${PROJECT_SOURCE_DIR}/cmake/ManDate.cmake
        DEPENDS yuanfen-cli ${PROJECT_SOURCE_DIR}/man/yuanfen-cli.h2m
                ${PROJECT_SOURCE_DIR}/cmake/ManDate.cmake
                ${PROJECT_SOURCE_DIR}/man/help_for_help2man.sh
        COMMENT "Making the yuanfen-cli manual page from its --help"
        VERBATIM)
    yuanfen_gzip(${_man_dir}/yuanfen-cli.1)
    list(APPEND _pages ${_man_dir}/yuanfen-cli.1.gz)
else()
    message(WARNING "help2man not found: yuanfen-cli gets no manual page, and the Debian "
                    "package will lack it (bash scripts/deps.sh package installs help2man)")
endif()

add_custom_target(yuanfen_man_pages ALL DEPENDS ${_pages})
install(FILES ${_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
