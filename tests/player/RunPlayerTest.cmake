# Runs one player script test: RUNNER SWITCHES MOVIE, whose standard output and error together, and a
# line "[exit N]" when its status is not 0, must equal the EXPECTED file. SWITCHES is a space-separated
# list.
separate_arguments(switches UNIX_COMMAND "${SWITCHES}")
execute_process(COMMAND "${RUNNER}" ${switches} "${MOVIE}"
                OUTPUT_VARIABLE output ERROR_VARIABLE output
                RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  string(APPEND output "[exit ${status}]\n")
endif()
file(READ "${EXPECTED}" expected)
if(NOT output STREQUAL expected)
  string(REPLACE "\n" "\n| " shown "${output}")
  string(REPLACE "\n" "\n| " wanted "${expected}")
  message(FATAL_ERROR "output differs.\n--- expected\n| ${wanted}\n--- got\n| ${shown}")
endif()
