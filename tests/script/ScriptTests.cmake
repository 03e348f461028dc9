# The end-to-end script tests: tests/script/<area>/<name>.ls with <name>.out beside it, the exact
# expected output (standard output and standard error in the order written, an uncaught error's
# text included). Each source is compiled by lsc into its own block against the builtin block,
# lsrun's block and the engine API block, and run once per execution mode as the CTest test
# script.<mode>.<area>.<name>. The modes: `interp`, lsrun running the block on the interpreter, and
# `aot`, the block translated to C++ by lsaotc and run by one shared runner executable that links
# every test's compiled block (one executable per test would take far longer to build). A
# <name>.switches file beside a test holds runner switches for both modes (such as -Dnosampler). A
# <name>.debug.out beside a test asks for the same source compiled with debug records too (lsc -g),
# run in both modes as script.<mode>.<area>.<name>.debug, with that file as its expected output. A
# <name>.runs file holds a count: each mode runs the program that many times, every run printing the
# expected output (for output that must not change from one run of a binary to the next).

set(LUMIO_OUTPUT_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/../run_output_test.sh")
option(LUMIO_SCRIPT_AOT_TESTS "Run the script tests compiled ahead of time too" ON)

# Tests that run on the interpreter only, as <area>.<name> (each with the reason).
set(LUMIO_SCRIPT_AOT_EXCLUDED)

# Tests that every run of the suite (CI's too) also runs under collector stress, as
# script.stress.<area>.<name> (interpreted) and script.stress_aot.<area>.<name> (compiled), label
# gc_stress, listed as <area>.<name>: PELGC_STRESS=1 collects at every allocation and PELGC_VERIFY=1
# checks after every mark that nothing reachable was left unmarked. Every test of the areas in
# LUMIO_SCRIPT_STRESS_AREAS runs so: objects that live across threads are collected as early as they
# can be there, which shows lifetime faults a normal run hides. Every script test under both switches
# costs about 340 processor-seconds interpreted (the slow_under_stress ones aside) and as much again
# compiled, most of it the two seconds in which each run's start marks the engine's blocks again and
# again; a CI run on two cores has room for about a minute of it, shared with the player's. So beside
# the workers (16 processor-seconds) one or two tests of each builtin whose natives make collected
# objects while they hold others (34), and six compiled, whose frames hold objects in C++ locals
# across allocations (6). tests/run_checks.sh stress runs every test both ways.
set(LUMIO_SCRIPT_STRESS_AREAS workers)
set(LUMIO_SCRIPT_STRESS_TESTS
    array.methods             # slices, splices, sorts and concatenations
    basics.frame_numbers      # Numbers kept in frame boxes while the frames allocate and collect
    bytes.amf3                # objects read back from their serialised bytes
    classes.constructions_in_loop  # instances made while their constructors run in the caller's frames
    compiled.slot_templates   # objects constructed from their classes' prepared slot defaults
    compiled.dying_cycles     # cycles that die in a sweep while they point at live objects
    compiled.function_value_calls  # Function values called directly, their arguments converted in place
    compiled.vector_specialisations  # vector classes found again while their weak records die
    date.parse_set            # dates parsed from texts
    describe.xml              # class descriptions as XML trees
    dictionary.keys           # objects as keys by identity, other keys as properties
    events.propagation        # re-dispatched events (their clones) and what listeners see
    exceptions.caught         # the VM's errors, thrown through nested tries and finally
    forin.built_at_once       # parsed members held on the native stack until their object is made
    forin.enumerate           # property names enumerated into new strings
    function.leaf_entries     # leaf methods' Number results made as native code calls them
    json.reference_parse      # parsed objects and arrays
    json.stringify            # texts built from objects, replacers and toJSON results
    object.string_keys        # short joined keys counted, read and deleted while collections run
    proxy.routing             # names made as QNames and decimal strings for every operation
    regexp.exec               # match arrays with their groups
    scopes.captured_names     # captured locals read through remembered searches while closures die
    scopes.name_sites         # package names read through what each instruction remembered
    string.positions_split    # split arrays of substrings
    vector.elements_in_place  # numeric elements read in place into frame boxes and stored
    vector.object_elements_in_place  # object elements read in place while the collector runs
    vector.methods            # vectors made by their methods
    vector.queues             # queues shifted and refilled, their jobs held by the queue alone
    xml.methods               # XML trees copied, edited and listed
    xml.xmllist               # XML lists made by queries
    xmlnodes.tree)            # the node tree of a parsed document
set(LUMIO_SCRIPT_STRESS_COMPILED_TESTS
    compiled.frames           # compiled frames under exceptions and callbacks from natives
    compiled.class_field_stores    # class-typed fields written in place, a list built and cut
    compiled.constructor_stores    # instances made in place, their defaults left to the constructor
    compiled.base_constructor_calls  # base constructors called directly while instances are made
    compiled.empty_vector_creation  # empty vectors of known classes made directly, one after another
    compiled.fresh_vector_types    # new vectors kept and stored as proven of their types
    compiled.object_vector_stores  # objects stored into Vector.<C> in place, proven and coerced
    compiled.slot_templates   # compiled constructions storing prepared slot defaults
    compiled.dying_cycles     # compiled constructions of cycles that die in a sweep
    compiled.made_in_place    # plain instances made in place by compiled construction
    compiled.typed_elements   # typed element reads and writes, boxing their numbers
    compiled.held_instances   # instances kept off the heap, made only on the paths that need them
    compiled.vector_views     # vectors resized, moved and replaced between accesses through views
    compiled.counted_vector_loops  # loops reading vectors at their counter, past the end and resized
    compiled.views_across_calls  # vectors viewed across calls of methods, and changed by others
    compiled.vector_work_lists  # work lists shifted in place and refilled, their elements taken as proven
    compiled.reused_work_lists  # work lists reused between calls, re-entered, thrown out of, and escaping
    xml.methods)              # the XML natives called from compiled code

# Tests labelled slow_under_stress, as <area>.<name>: they nest objects (or native frames) deep until
# the stack overflows, and with a collection at every allocation each level marks the whole nest
# again, so each takes from five to well over ten minutes under PELGC_STRESS=1. tests/run_checks.sh
# leaves them out of its stress pass.
set(LUMIO_SCRIPT_SLOW_UNDER_STRESS json.objects json.parse regexp.nesting_guard)

# lumio_script_tests(DIR dir): registers every dir/<area>/<name>.ls that has a <name>.out.
function(lumio_script_tests)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  set(stress_registered)
  set(stress_compiled_registered)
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
    set(environment "TZ=Europe/Berlin")
    if(EXISTS "${area_dir}/${name}.runs")
      file(STRINGS "${area_dir}/${name}.runs" runs LIMIT_COUNT 1)
      list(APPEND environment "LUMIO_TEST_RUNS=${runs}")
    endif()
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
      set_tests_properties(script.interp.${test} PROPERTIES TIMEOUT 60 ENVIRONMENT "${environment}"
                           LABELS "${labels}")
      # The chosen tests also run under collector stress (the plain compilation only).
      set(stress_environment "TZ=Europe/Berlin;PELGC_STRESS=1;PELGC_VERIFY=1")
      set(stressed FALSE)
      if(variant STREQUAL "plain" AND
         ("${area}" IN_LIST LUMIO_SCRIPT_STRESS_AREAS OR "${area}.${name}" IN_LIST LUMIO_SCRIPT_STRESS_TESTS))
        set(stressed TRUE)
      endif()
      if(stressed)
        list(APPEND stress_registered "${area}.${name}")
        add_test(NAME script.stress.${test}
                 COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" script "${expected}" $<TARGET_FILE:lsrun> ${switches} "${block_file}")
        set_tests_properties(script.stress.${test} PROPERTIES TIMEOUT 120 LABELS gc_stress
                             ENVIRONMENT "${stress_environment}")
      endif()
      # The compiled mode: the shared runner runs the program named after the block.
      if(LUMIO_SCRIPT_AOT_TESTS AND NOT "${area}.${name}" IN_LIST LUMIO_SCRIPT_AOT_EXCLUDED)
        lumio_compiled_block(${block} CLOSED)
        list(APPEND compiled ${block})
        list(APPEND programs "${block}=${block}")
        add_test(NAME script.aot.${test}
                 COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" script "${expected}" $<TARGET_FILE:lsaot_script_runner> ${switches}
                         ${block})
        set_tests_properties(script.aot.${test} PROPERTIES TIMEOUT 60 ENVIRONMENT "${environment}"
                             LABELS "${labels}")
        if(variant STREQUAL "plain" AND "${area}.${name}" IN_LIST LUMIO_SCRIPT_STRESS_COMPILED_TESTS)
          list(APPEND stress_compiled_registered "${area}.${name}")
          add_test(NAME script.stress_aot.${test}
                   COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" script "${expected}" $<TARGET_FILE:lsaot_script_runner>
                           ${switches} ${block})
          set_tests_properties(script.stress_aot.${test} PROPERTIES TIMEOUT 120 LABELS gc_stress
                               ENVIRONMENT "${stress_environment}")
        endif()
      endif()
    endforeach()
  endforeach()
  # A listed test that is gone (renamed, say) would leave the stress runs without a word.
  foreach(listed IN LISTS LUMIO_SCRIPT_STRESS_TESTS)
    if(NOT listed IN_LIST stress_registered)
      message(FATAL_ERROR "LUMIO_SCRIPT_STRESS_TESTS names ${listed}, which is no script test")
    endif()
  endforeach()
  if(LUMIO_SCRIPT_AOT_TESTS)
    foreach(listed IN LISTS LUMIO_SCRIPT_STRESS_COMPILED_TESTS)
      if(NOT listed IN_LIST stress_compiled_registered)
        message(FATAL_ERROR "LUMIO_SCRIPT_STRESS_COMPILED_TESTS names ${listed}, which is no compiled script test")
      endif()
    endforeach()
  endif()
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
