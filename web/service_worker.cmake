# Writes the service worker from its template at build time, once the site's
# files are made: its cache is named for their contents, and it lists them.
# Usage: cmake -DSITE=<folder> -DTEMPLATE=<sw.js.in> -DFILES=<a;b;...> -P service_worker.cmake
set(_all "")
set(_names "")
foreach(_file IN LISTS FILES)
    file(SHA256 ${SITE}/${_file} _hash)
    string(APPEND _all "${_file} ${_hash}\n")
    list(APPEND _names "'${_file}'")
endforeach()
string(SHA256 YUANFEN_SITE_HASH "${_all}")
string(SUBSTRING ${YUANFEN_SITE_HASH} 0 16 YUANFEN_SITE_HASH)
list(JOIN _names ", " YUANFEN_SITE_FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
