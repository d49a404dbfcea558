# Read by cpack before it packages (CPACK_PROJECT_CONFIG_FILE). CPack's DEB
# generator quietly leaves Depends empty when dpkg-shlibdeps is missing; a
# package that installs without Qt or the C++ runtime is worse than no package.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
    cmake_policy(PUSH)
    # A file that is there but cannot be run does not count.
    cmake_policy(SET CMP0109 NEW)
    find_program(_yuanfen_shlibdeps dpkg-shlibdeps NO_CACHE)
    cmake_policy(POP)
    if(NOT _yuanfen_shlibdeps)
        message(FATAL_ERROR "dpkg-shlibdeps is not installed, so the package's Depends "
                            "cannot be worked out; install dpkg-dev "
                            "(bash scripts/deps.sh package) and run cpack again")
    endif()
endif()
