# Runs one script test: RUNNER [SWITCHES] BLOCK, whose standard output and error together must equal
# the EXPECTED file, and whose exit status must be 0 (ran to the end) or 1 (an uncaught error). BLOCK
# is the block file lsrun runs, or the program name the compiled runner runs; SWITCHES, a
# space-separated list, go before it.
separate_arguments(switches UNIX_COMMAND "${SWITCHES}")
execute_process(COMMAND "${RUNNER}" ${switches} "${BLOCK}"
                OUTPUT_VARIABLE output ERROR_VARIABLE output
                RESULT_VARIABLE status)
file(READ "${EXPECTED}" expected)
if(NOT status STREQUAL "0" AND NOT status STREQUAL "1")
  message(FATAL_ERROR "exit status ${status}; output:\n${output}")
endif()
if(NOT output STREQUAL expected)
  string(REPLACE "\n" "\n| " shown "${output}")
  string(REPLACE "\n" "\n| " wanted "${expected}")
  message(FATAL_ERROR "output differs.\n--- expected\n| ${wanted}\n--- got\n| ${shown}")
endif()
