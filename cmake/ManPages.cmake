# Manual pages: yuanfen's is written by hand; yuanfen-cli's is made from its
# --help at build time, so a new option reaches the page by itself. Both are
# installed gzipped, as Debian wants them.
# Needs YUANFEN_RELEASE_DATE; help2man for the yuanfen-cli page.

include(${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake)
find_program(YUANFEN_HELP2MAN help2man)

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
        DEPENDS yuanfen-cli ${PROJECT_SOURCE_DIR}/man/yuanfen-cli.h2m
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
