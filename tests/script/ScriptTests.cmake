# The end-to-end script tests: tests/script/<area>/<name>.ls with <name>.out beside it, the exact
# expected output (standard output and standard error in the order written, an uncaught error's
# text included). Each source is compiled by lsc into its own block against the builtin block and
# lsrun's block, and run once per execution mode as the CTest test script.<mode>.<area>.<name>.

set(LUMIO_SCRIPT_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/RunScriptTest.cmake")

# lumio_script_tests(DIR dir): registers every dir/<area>/<name>.ls that has a <name>.out.
function(lumio_script_tests)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*/*.ls")
  foreach(source IN LISTS sources)
    cmake_path(GET source STEM name)
    cmake_path(GET source PARENT_PATH area_dir)
    cmake_path(GET area_dir FILENAME area)
    set(expected "${area_dir}/${name}.out")
    if(NOT EXISTS "${expected}")
      message(WARNING "script test ${area}/${name}: no ${name}.out beside it, not registered")
      continue()
    endif()
    set(block script_${area}_${name})
    lumio_script_block(${block} SOURCES "${source}" DEPS builtin lsrun)
    get_target_property(block_file ${block}_block LUMIO_BLOCK_FILE)
    # The interpreter mode: lsrun runs the block.
    add_test(NAME script.interp.${area}.${name}
             COMMAND "${CMAKE_COMMAND}" "-DRUNNER=$<TARGET_FILE:lsrun>" "-DBLOCK=${block_file}"
                     "-DEXPECTED=${expected}" -P "${LUMIO_SCRIPT_TEST_RUNNER}")
    # Local-time output is pinned to one zone.
    set_tests_properties(script.interp.${area}.${name} PROPERTIES TIMEOUT 60 ENVIRONMENT "TZ=Europe/Berlin")
  endforeach()
endfunction()

lumio_script_tests(DIR "${CMAKE_CURRENT_LIST_DIR}")
