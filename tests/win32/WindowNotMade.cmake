# vantora.exe where no window can be made (Wine without a display): it ends with status 1
# and says why, instead of running on as a process without a window.
string(REPLACE "|" ";" RUNNER "${RUNNER}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${RUNNER} ${PROGRAM}
                RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 300)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "vantora.exe without a display: status ${status}, wanted 1; stderr: ${err}")
endif()
if(NOT err MATCHES "The window cannot be created: (RegisterClassExW|CreateWindowExW) failed")
  message(FATAL_ERROR "no message on stderr: ${err}")
endif()
