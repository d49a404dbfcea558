# cmake -DPAGE=FILE -DDATE=YYYY-MM-DD -P ManDate.cmake: sets the date of the
# manual page's .TH line, its third field, to DATE.
file(READ ${PAGE} _page)
string(REGEX MATCH "\n\\.TH [^\n]*" _th "\n${_page}")
if(NOT _th MATCHES "^\n\\.TH +[^ ]+ +\"?[^ \"]+\"? +\"[^\"]*\"")
    message(FATAL_ERROR "${PAGE} has no .TH line with a quoted date")
endif()
string(REGEX REPLACE "^(\n\\.TH +[^ ]+ +\"?[^ \"]+\"? +)\"[^\"]*\"" "\\1\"${DATE}\"" _new_th "${_th}")
string(REPLACE "${_th}" "${_new_th}" _page "\n${_page}")
string(SUBSTRING "${_page}" 1 -1 _page)
file(WRITE ${PAGE} "${_page}")
