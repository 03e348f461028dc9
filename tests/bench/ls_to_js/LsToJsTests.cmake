# The benchmarks' transliteration to JavaScript (bench/ls_to_js) kept honest: script tests that use
# classes, statics, typed slots and vectors, closures and the libraries' idioms, using nothing of the
# engine beyond trace, run on Node and must print their expected output (ls_to_js.<area>.<name>).
# Programs that read a class's statics while its initialiser runs are left out: the transliteration
# runs static initialisers in dependency order, not in the language's order of definition.
find_program(LUMIO_NODE node)
find_program(LUMIO_PYTHON_FOR_LS_TO_JS python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(LUMIO_NODE AND LUMIO_PYTHON_FOR_LS_TO_JS)
  set(ls_to_js_programs
      basics/arithmetic basics/frame_numbers classes/constructions_in_loop classes/declared_properties
      classes/fields_before_super classes/inheritance
      classes/library_idioms classes/statics classes/typed_slots closures/constructor_closures
      closures/initialvalues compiled/typed_arithmetic forin/enumerate interfaces/shapes lsc/catch_closure
      reference/node_arrays switch/cases xml/description_attributes)
  foreach(program IN LISTS ls_to_js_programs)
    string(REPLACE "/" "." test_name "${program}")
    add_test(NAME ls_to_js.${test_name}
             COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" script "${PROJECT_SOURCE_DIR}/tests/script/${program}.out"
                     sh "${CMAKE_CURRENT_LIST_DIR}/run_on_node.sh" "${PROJECT_SOURCE_DIR}"
                     "${PROJECT_SOURCE_DIR}/tests/script/${program}.ls")
    set_tests_properties(ls_to_js.${test_name} PROPERTIES TIMEOUT 60)
  endforeach()
endif()
