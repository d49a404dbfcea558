# Desktop integration and the Debian package. Included at the end of the
# top-level CMakeLists.txt, once every target exists.

set(YUANFEN_APP_ID org.yuanfen.Yuanfen)
set(YUANFEN_ICON_SIZES 32 48 64 128)

# The window, its icons and its desktop files come with a build of the window.
if(YUANFEN_WINDOW)
    install(TARGETS yuanfen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

    # The drawing itself for any size, and PNGs rendered from it in full colour
    # for desktops that do not read SVG.
    set(_yuanfen_icons)
    foreach(_size IN LISTS YUANFEN_ICON_SIZES)
        set(_png ${PROJECT_BINARY_DIR}/icons/${_size}x${_size}/${YUANFEN_APP_ID}.png)
        add_custom_command(
            OUTPUT ${_png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${_size}x${_size}
            COMMAND yuanfen_render_icon ${YUANFEN_HEART_SVG} ${_png} ${_size}
            DEPENDS yuanfen_render_icon ${YUANFEN_HEART_SVG}
            COMMENT "Rendering the ${_size}x${_size} icon"
            VERBATIM)
        list(APPEND _yuanfen_icons ${_png})
        install(FILES ${_png}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
    endforeach()
    add_custom_target(yuanfen_icons ALL DEPENDS ${_yuanfen_icons})
    install(FILES ${YUANFEN_HEART_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${YUANFEN_APP_ID}.svg)

    install(FILES ${PROJECT_SOURCE_DIR}/data/${YUANFEN_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # A homepage only for a maker's page on the web: a software centre cannot
    # open the about page inside a package it has not installed.
    file(READ ${PROJECT_SOURCE_DIR}/data/${YUANFEN_APP_ID}.metainfo.xml _metainfo)
    if(YUANFEN_MAKER_PAGE)
        string(REPLACE "&" "&amp;" _homepage "${YUANFEN_MAKER_PAGE}")
        string(REPLACE "</developer_name>\n" "</developer_name>\n  <url type=\"homepage\">${_homepage}</url>\n"
               _metainfo "${_metainfo}")
    endif()
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/share/metainfo/${YUANFEN_APP_ID}.metainfo.xml
         CONTENT "${_metainfo}" @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/share/metainfo/${YUANFEN_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# The about page, where the window's credit line leads by default: the window
# finds it at ../share/yuanfen beside its own bin folder, in the build tree too.
yuanfen_about_page(${PROJECT_BINARY_DIR}/share/yuanfen/about.html)
install(FILES ${PROJECT_BINARY_DIR}/share/yuanfen/about.html DESTINATION ${CMAKE_INSTALL_DATADIR}/yuanfen)

# Debian wants the licence as share/doc/<package>/copyright.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME copyright)

# Software centres show the newest release, so it must be the version being built.
file(READ ${PROJECT_SOURCE_DIR}/data/${YUANFEN_APP_ID}.metainfo.xml _metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\" date=\"([^\"]*)\"" _release "${_metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(WARNING "data/${YUANFEN_APP_ID}.metainfo.xml lists release '${CMAKE_MATCH_1}' "
                    "first, but the project version is ${PROJECT_VERSION}")
endif()
# The manual pages carry the release's date, not the build's.
set(YUANFEN_RELEASE_DATE "${CMAKE_MATCH_2}")

# The Debian changelog's newest entry names the version the package is.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog _changelog_top LIMIT_COUNT 1)
if(NOT _changelog_top MATCHES "^yuanfen \\(${PROJECT_VERSION}\\) ")
    message(WARNING "data/changelog begins '${_changelog_top}', "
                    "but the project version is ${PROJECT_VERSION}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog ${PROJECT_BINARY_DIR}/doc/changelog COPYONLY)
yuanfen_gzip(${PROJECT_BINARY_DIR}/doc/changelog)
add_custom_target(yuanfen_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog.gz)
# A native package: its changelog is the Debian one, under the plain name.
install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${CMAKE_CURRENT_LIST_DIR}/ManPages.cmake)

install(FILES ${PROJECT_SOURCE_DIR}/data/yuanfen-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME yuanfen-cli)
if(TARGET yuanfen)
    install(FILES ${PROJECT_SOURCE_DIR}/data/yuanfen.bash
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME yuanfen)
endif()

# The default address is one that cannot be mistaken for a real one (the
# reserved .invalid domain); a real package sets its own.
set(YUANFEN_PACKAGE_MAINTAINER "Tarvendel <tarvendel@yuanfen.invalid>" CACHE STRING
    "Maintainer field of the Debian package, \"Name <email>\"")
if(NOT YUANFEN_PACKAGE_MAINTAINER MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
    message(FATAL_ERROR "YUANFEN_PACKAGE_MAINTAINER is '${YUANFEN_PACKAGE_MAINTAINER}'; "
                        "Debian wants a name and a mail address: \"Name <user@host.domain>\"")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yuanfen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarvendel")
set(CPACK_PACKAGE_CONTACT "${YUANFEN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "playful fate index from a boy's and a girl's name")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Type a boy's name and a girl's name, in Chinese characters or Latin letters,\n"
    "and the program answers with a fate index between the two (缘分测试). It is a\n"
    "toy: the number is worked out from the names alone and means nothing.\n"
    "The package holds the window program, yuanfen, and a command-line\n"
    "companion, yuanfen-cli, that gives the same answers for scripts.")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${YUANFEN_PACKAGE_MAINTAINER}")
# The programs install to bin, not games, so the games section does not fit.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps reads the binaries, so Depends names the Qt, simdjson and C++
# runtime packages actually linked against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface is Chinese; without a CJK font its labels show as boxes.
# UMing is the Song face the window's font chain asks for first on Linux, and
# WenQuanYi the Hei face after it. Qt's Wayland plugin comes apart from Qt
# itself; without it the window needs X11 (or Xwayland) to open. The shell
# reads the completions only through bash-completion.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-arphic-uming, fonts-wqy-microhei, qt6-wayland, bash-completion")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackChecks.cmake)

include(CPack)
