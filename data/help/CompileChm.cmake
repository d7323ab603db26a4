# Runs chmcmd on PROJECT_FILE and fails when it fails, warns (a missing topic,
# picture or link) or leaves no OUTPUT; a failed run leaves no OUTPUT behind.
get_filename_component(_dir ${PROJECT_FILE} DIRECTORY)
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${CHMCMD} ${PROJECT_FILE} WORKING_DIRECTORY ${_dir}
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
string(FIND "${_out}${_err}" "Warning" _warning)
if(NOT _rc EQUAL 0 OR NOT _warning EQUAL -1 OR NOT EXISTS ${OUTPUT})
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "chmcmd did not compile ${PROJECT_FILE} cleanly (exit code ${_rc}; a warning is a missing topic, picture or link):\n${_out}${_err}")
endif()
