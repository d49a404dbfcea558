# yuanfen_gzip(FILE [DEPENDS...]): makes FILE.gz beside FILE at build time,
# the way Debian wants documentation: gzip -9, with no name or time stamp in
# the header (-n), so the same input always gives the same bytes.
find_program(YUANFEN_GZIP gzip REQUIRED)

function(yuanfen_gzip file)
    get_filename_component(_name ${file} NAME)
    add_custom_command(
        OUTPUT ${file}.gz
        COMMAND ${YUANFEN_GZIP} -9nkf ${file}
        DEPENDS ${file} ${ARGN}
        COMMENT "Compressing ${_name}"
        VERBATIM)
endfunction()
