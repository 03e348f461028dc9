# The end-to-end script tests: tests/script/<area>/<name>.ls with <name>.out beside it, the exact
# expected output (standard output and standard error in the order written, an uncaught error's
# text included). Each source is compiled by lsc into its own block against the builtin block,
# lsrun's block and the engine API block, and run once per execution mode as the CTest test
# script.<mode>.<area>.<name>. The modes: `interp`, lsrun running the block on the interpreter, and
# `aot`, the block translated to C++ by lsaotc and run by one shared runner executable that links
# every test's compiled block (one executable per test would take far longer to build). A
# <name>.switches file beside a test holds runner switches for both modes (such as -Dnosampler). A
# <name>.debug.out beside a test asks for the same source compiled with debug records too (lsc -g),
# run in both modes as script.<mode>.<area>.<name>.debug, with that file as its expected output.

set(LUMIO_OUTPUT_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/../run_output_test.sh")
option(LUMIO_SCRIPT_AOT_TESTS "Run the script tests compiled ahead of time too" ON)

# Tests that run on the interpreter only, as <area>.<name> (each with the reason).
set(LUMIO_SCRIPT_AOT_EXCLUDED)

# Areas whose tests also run interpreted under collector stress (PELGC_STRESS=1, a collection at
# every opportunity), as script.stress.<area>.<name>: objects that live across threads are collected
# as early as they can be there, which shows lifetime faults a normal run hides.
set(LUMIO_SCRIPT_STRESS_AREAS workers)

# Tests labelled slow_under_stress, as <area>.<name>: they nest objects (or native frames) deep until
# the stack overflows, and with a collection at every allocation each level marks the whole nest
# again, so each takes from five to well over ten minutes under PELGC_STRESS=1. tests/run_checks.sh
# leaves them out of its stress pass.
set(LUMIO_SCRIPT_SLOW_UNDER_STRESS json.objects json.parse regexp.nesting_guard)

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
    set(switches "")
    if(EXISTS "${area_dir}/${name}.switches")
      file(STRINGS "${area_dir}/${name}.switches" switches LIMIT_COUNT 1)
    endif()
    separate_arguments(switches UNIX_COMMAND "${switches}")
    set(labels "")
    if("${area}.${name}" IN_LIST LUMIO_SCRIPT_SLOW_UNDER_STRESS)
      set(labels slow_under_stress)
    endif()
    # The plain compilation, and the one with debug records when a test expects its output.
    set(variants plain)
    if(EXISTS "${area_dir}/${name}.debug.out")
      list(APPEND variants debug)
    endif()
    foreach(variant IN LISTS variants)
      if(variant STREQUAL "debug")
        set(block script_${area}_${name}_debug)
        set(test ${area}.${name}.debug)
        set(expected "${area_dir}/${name}.debug.out")
        set(debug DEBUG)
      else()
        set(block script_${area}_${name})
        set(test ${area}.${name})
        set(expected "${area_dir}/${name}.out")
        set(debug)
      endif()
      lumio_script_block(${block} SOURCES "${source}" DEPS builtin lsrun api ${debug})
      get_target_property(block_file ${block}_block LUMIO_BLOCK_FILE)
      # The interpreter mode: lsrun runs the block.
      add_test(NAME script.interp.${test}
               COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" script "${expected}" $<TARGET_FILE:lsrun> ${switches} "${block_file}")
      # Local-time output is pinned to one zone.
      set_tests_properties(script.interp.${test} PROPERTIES TIMEOUT 60 ENVIRONMENT "TZ=Europe/Berlin"
                           LABELS "${labels}")
      if("${area}" IN_LIST LUMIO_SCRIPT_STRESS_AREAS)
        add_test(NAME script.stress.${test}
                 COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" script "${expected}" $<TARGET_FILE:lsrun> ${switches} "${block_file}")
        set_tests_properties(script.stress.${test} PROPERTIES TIMEOUT 120
                             ENVIRONMENT "TZ=Europe/Berlin;PELGC_STRESS=1")
      endif()
      # The compiled mode: the shared runner runs the program named after the block.
      if(LUMIO_SCRIPT_AOT_TESTS AND NOT "${area}.${name}" IN_LIST LUMIO_SCRIPT_AOT_EXCLUDED)
        lumio_compiled_block(${block})
        list(APPEND compiled ${block})
        list(APPEND programs "${block}=${block}")
        add_test(NAME script.aot.${test}
                 COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" script "${expected}" $<TARGET_FILE:lsaot_script_runner> ${switches}
                         ${block})
        set_tests_properties(script.aot.${test} PROPERTIES TIMEOUT 60 ENVIRONMENT "TZ=Europe/Berlin"
                             LABELS "${labels}")
      endif()
    endforeach()
  endforeach()
  if(compiled)
    lumio_compiled_host()
    lumio_compiled_library(script_tests_aot BLOCKS ${compiled} TEST)
    set(table "${CMAKE_CURRENT_BINARY_DIR}/script_tests_programs.cpp")
    lumio_linked_programs("${table}" PROGRAMS ${programs})
    add_executable(lsaot_script_runner "${PROJECT_SOURCE_DIR}/tools/lsbuild/ProgramMain.cpp" "${table}")
    target_link_libraries(lsaot_script_runner PRIVATE script_tests_aot lsbuild_host)
  endif()
endfunction()

lumio_script_tests(DIR "${CMAKE_CURRENT_LIST_DIR}")
