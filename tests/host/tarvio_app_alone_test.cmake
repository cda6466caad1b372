# tarvio_app without its data folder: exit code 1 and a message that names data/app.so.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${PROGRAM}" DESTINATION "${WORK}")
get_filename_component(name "${PROGRAM}" NAME)
execute_process(COMMAND "${WORK}/${name}" WORKING_DIRECTORY "/"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 50)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "exit code ${code}, expected 1\n${out}${err}")
endif()
if(NOT err MATCHES "data/app\\.so")
  message(FATAL_ERROR "the message does not name data/app.so:\n${err}")
endif()
