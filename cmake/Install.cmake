# Desktop integration and the Debian package. Included at the end of the
# top-level CMakeLists.txt, once every target exists.
include(GNUInstallDirs)

set(YUANFEN_APP_ID org.yuanfen.Yuanfen)
# Sizes above 128 are left out: scaled up from the 32 px drawing they look blurred.
set(YUANFEN_ICON_SIZES 32 48 64 128)

# The window may be missing while it is being written; the rest still installs.
if(TARGET yuanfen)
    install(TARGETS yuanfen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The icons are drawn by the window's own code, so they come with the window.
if(TARGET yuanfen_icon_png)
    set(_yuanfen_icons)
    foreach(_size IN LISTS YUANFEN_ICON_SIZES)
        set(_png ${PROJECT_BINARY_DIR}/icons/${_size}x${_size}/${YUANFEN_APP_ID}.png)
        add_custom_command(
            OUTPUT ${_png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${_size}x${_size}
            COMMAND yuanfen_icon_png ${_png} ${_size}
            DEPENDS yuanfen_icon_png
            COMMENT "Drawing the ${_size}x${_size} icon"
            VERBATIM)
        list(APPEND _yuanfen_icons ${_png})
        install(FILES ${_png}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
    endforeach()
    add_custom_target(yuanfen_icons ALL DEPENDS ${_yuanfen_icons})
endif()

# A menu entry only where there is a window to start.
if(TARGET yuanfen)
    install(FILES ${PROJECT_SOURCE_DIR}/data/${YUANFEN_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/data/${YUANFEN_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# Debian wants the licence as share/doc/<package>/copyright; the file may not exist yet.
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/yuanfen
            RENAME copyright)
endif()

# Software centres show the newest release, so it must be the version being built.
file(READ ${PROJECT_SOURCE_DIR}/data/${YUANFEN_APP_ID}.metainfo.xml _metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" _release "${_metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(WARNING "data/${YUANFEN_APP_ID}.metainfo.xml lists release '${CMAKE_MATCH_1}' "
                    "first, but the project version is ${PROJECT_VERSION}")
endif()

set(YUANFEN_PACKAGE_MAINTAINER "Tarvendel" CACHE STRING
    "Maintainer field of the Debian package, \"Name <email>\"")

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
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps reads the binaries, so Depends names the Qt, ICU and C++
# runtime packages actually linked against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface is Chinese; without a CJK font its labels show as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wqy-microhei)

include(CPack)
