# yuanfen_about_page(OUTPUT): writes the about page, where the credit line
# leads unless YUANFEN_MAKER_PAGE names another address, to OUTPUT. It holds
# the maker's credit, the version, the licence in full and the source the
# build came from, and fetches nothing, so it reads the same offline, from a
# folder, an installed package or the site. configure_file alone makes it,
# so the cross builds make it the same way.

# The credit as the program spells it, from the one place its texts live.
file(STRINGS ${PROJECT_SOURCE_DIR}/box/include/box/texts.h _yuanfen_credit REGEX "kCredit = u\"")
if(NOT _yuanfen_credit MATCHES "kCredit = u\"([^\"\\&<>]+)\"")
    message(FATAL_ERROR "box/include/box/texts.h holds no plain kCredit for the about page")
endif()
set(YUANFEN_ABOUT_CREDIT "${CMAKE_MATCH_1}")

# The licence as HTML text.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE YUANFEN_ABOUT_LICENCE)
string(STRIP "${YUANFEN_ABOUT_LICENCE}" YUANFEN_ABOUT_LICENCE)
string(REPLACE "&" "&amp;" YUANFEN_ABOUT_LICENCE "${YUANFEN_ABOUT_LICENCE}")
string(REPLACE "<" "&lt;" YUANFEN_ABOUT_LICENCE "${YUANFEN_ABOUT_LICENCE}")
string(REPLACE ">" "&gt;" YUANFEN_ABOUT_LICENCE "${YUANFEN_ABOUT_LICENCE}")

# The commit of a git checkout; a tree unpacked from an archive has its version alone.
set(YUANFEN_ABOUT_SOURCE "yuanfen ${PROJECT_VERSION} 的源码包")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse HEAD --git-path logs/HEAD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE _yuanfen_git RESULT_VARIABLE _yuanfen_git_status
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(_yuanfen_git_status EQUAL 0)
        string(REPLACE "\n" ";" _yuanfen_git "${_yuanfen_git}")
        list(GET _yuanfen_git 0 _yuanfen_commit)
        list(GET _yuanfen_git 1 _yuanfen_log)
        set(YUANFEN_ABOUT_SOURCE
            "yuanfen ${PROJECT_VERSION} 的 git 源码库, 提交 <code>${_yuanfen_commit}</code>")
        # A new commit or checkout configures again, so the page names the one built.
        get_filename_component(_yuanfen_log ${_yuanfen_log} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
        if(EXISTS ${_yuanfen_log})
            set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                         ${_yuanfen_log})
        endif()
    endif()
endif()

# A line for the maker's own page, when the build names one.
set(YUANFEN_ABOUT_MAKER_LINE "")
if(YUANFEN_MAKER_PAGE)
    string(REPLACE "&" "&amp;" _yuanfen_maker_html "${YUANFEN_MAKER_PAGE}")
    set(YUANFEN_ABOUT_MAKER_LINE
        "\n<p>制作者的主页: <a href=\"${_yuanfen_maker_html}\">${_yuanfen_maker_html}</a></p>")
endif()

function(yuanfen_about_page output)
    configure_file(${PROJECT_SOURCE_DIR}/data/about.html.in ${output} @ONLY)
endfunction()
