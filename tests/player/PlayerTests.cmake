# The player's script tests: tests/player/<area>/<name>.ls with <name>.out beside it, the exact
# expected output of the player (standard output and standard error in the order written), followed by
# a line "[exit N]" when the player ends with a status other than 0. Beside them, optionally:
# <name>.json, a movie manifest (its code entry compiles <name>.ls, so that the compiled block is the
# movie's); <name>.in, an input script; <name>.switches, player switches (default: --frames 10);
# <name>.env, environment settings of the player (NAME=VALUE, one a line; @AREA_DIR@ is the test's folder); <name>.wrapper, the name of a
# script beside the test that runs the player's command (a test server around it); <name>.shipping, a
# marker: the compiled run uses a player of its own built as movies ship, not at the test level. An area's
# fixtures.cmake writes the files its tests load beside the movies. The tests of the files and sql areas each run
# with home, storage and temporary directories of their own. Without a manifest the movie is the
# one-frame movie of <name>.ls.
#
# Each test runs two ways, as the CTest tests player.interp.<area>.<name> (lumio --interpret on the
# movie with whole blocks) and player.aot.<area>.<name> (the same movie with stubs, in a folder of its
# own so that both carry one URL, played by one shared movie player that links every test's compiled
# block); a test with an input script runs a third way, player.window.<area>.<name>, interpreted in the
# windowed back end on SDL's off-screen driver (inside its wrapper too). A test marked <name>.lsrun (a
# program that makes no display object: its lines come from its entry script) runs a fourth way,
# player.lsrun.<area>.<name>: lsrun runs the movie's block and must print the same.
#
# lumio_player_tests(DIR folder [PREFIX prefix] [LIBRARIES library...] [STRESS area.name...] [LINK library...] [WINDOWED]
#                    [PRIVATE_DIRS])
# registers the tests of folder/<area>/ so, named prefix.interp.<area>.<name> and so on (PREFIX
# "player" by default), their movies and runner under the prefix's own names. LIBRARIES: library
# blocks (lumio_movie_library) every test's movie links, whole in the interpreted movies and as
# stubs in the compiled ones, whose compiled code the prefix's runner links; the lsrun runs load them
# before the test's block. LINK: libraries linked into both players of the tests (extensions linked
# into the program): the interpreted runs then play on a lumio of the prefix's own with them. STRESS: the tests that also run under collector stress (below). WINDOWED:
# the tests with an input script run the windowed way too. PRIVATE_DIRS: every test gets home, storage
# and temporary folders of its own (the files and sql areas always do), so that what one run stores
# reaches no other.

set(LUMIO_OUTPUT_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/../run_output_test.sh")

# A movie program names itself by its file name in its messages, and the compiled runs must print what
# lumio prints: each compiled run's player is run through a link named lumio.
function(lumio_player_runner_as_lumio runner)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/player/as-lumio/${runner}")
  add_custom_command(TARGET ${runner} POST_BUILD
                     COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
                     COMMAND "${CMAKE_COMMAND}" -E create_symlink "$<TARGET_FILE:${runner}>" "${folder}/lumio" VERBATIM)
endfunction()

# The player tests that every run of the suite (CI's too) also plays interpreted under collector stress,
# as player.stress.<area>.<name> (label gc_stress), listed as <area>.<name>: PELGC_STRESS=1 collects at
# every allocation and PELGC_VERIFY=1 checks after every mark that nothing reachable was left unmarked,
# so a native that keeps a collected object without a root, a barrier or a pin fails at once. Every
# player test under both switches costs about 1,000 processor-seconds interpreted (text_line_turns
# aside, which takes over ten minutes alone) and as much again compiled, most of it the two seconds in
# which each run's start marks the engine's blocks again and again; a CI run on two cores has room for
# about a minute of it. So one test per area whose natives make collected objects (two for display: the
# display list and the loaders), the area's test that drives the most of those natives in about two and
# a half seconds: 25 tests, 57 processor-seconds. tests/run_checks.sh stress runs every test both ways.
set(LUMIO_PLAYER_STRESS_TESTS
    app.clipboard                      # clipboard formats and their texts made by handlers
    bitmap.bitmapdata_pixels           # byte and vector transfers, the histogram's vectors, clones
    camera.camera_api                  # camera lists and the bitmap copies of a frame
    display.container_children         # the child list, objects under a point, the tree events
    display.loader_bytes               # loaded movies and images, their LoaderInfo and domains
    extensions.native_values           # values, arrays and objects made by the native interface
    files.file_operations              # directory listings and operation results, at once and queued
    filters.filter_objects             # filters read back as new objects
    input.gestures                     # gesture and touch events from the input script
    locale.sort_and_case               # collators' sorted arrays and case-mapped texts
    microphone.microphone_samples      # sampleData events and their sample bytes
    movie.timeline_classes             # timeline classes built frame by frame
    net.url_loads                      # URLLoader data as text, bytes and variables
    shell.uncaught_error               # an uncaught error's text and stack
    sound.sound_api                    # ID3 tags, extracted samples, the spectrum's bytes
    sql.sync_statements                # result rows, their typed values and SQLError objects
    stage3d.stage3d_uploads            # texture uploads reporting on later frames
    stagetext.stagetext_properties     # a StageText's properties and its viewport's bitmap
    system.reflection                  # class descriptions as XML, stack frame texts
    text.text_field                    # formats over ranges, line queries, markup round trips
    textengine.text_lines              # lines, their atoms and metrics
    video.video_object                 # Video objects and their settings
    vm.loader_code_outlives            # a loaded movie's code collected apart from its Loader
    webview.web_view_api               # the web view's viewport objects and key events
    xml.xml_minidom)                   # documents parsed into node trees and written back

# Tests labelled slow_under_stress, as <area>.<name>, both ways: under PELGC_STRESS=1 PELGC_VERIFY=1
# each takes about a minute (the limit of a player test) or more: xml_document nests 40000 elements,
# and every mark walks the nest (55 seconds); bitmapdata_draw_shown_into_itself compiled boxes a
# number for every pixel it compares (65); text_line_pixels (125) and text_line_turns (over ten
# minutes) turn and compare pixels one by one. tests/run_checks.sh leaves them out of its stress pass.
set(LUMIO_PLAYER_SLOW_UNDER_STRESS bitmap.bitmapdata_draw_shown_into_itself textengine.text_line_pixels
    textengine.text_line_turns xml.xml_document)

function(lumio_player_tests)
  cmake_parse_arguments(ARG "WINDOWED;PRIVATE_DIRS" "DIR;PREFIX" "LIBRARIES;STRESS;LINK" ${ARGN})
  if(NOT ARG_PREFIX)
    set(ARG_PREFIX player)
  endif()
  set(prefix ${ARG_PREFIX})
  string(MAKE_C_IDENTIFIER "${prefix}" prefix_id)
  set(runner_name lumio_${prefix_id}_test_runner)
  # The interpreted runs play on lumio, or with LINK on lumio's program with those libraries linked in.
  set(interp_player $<TARGET_FILE:lumio>)
  if(ARG_LINK)
    set(interp_name lumio_${prefix_id}_interp_player)
    add_executable(${interp_name} "${PROJECT_SOURCE_DIR}/shell/main.cpp")
    target_link_libraries(${interp_name} PRIVATE platform shell_launcher ${ARG_LINK})
    lumio_warnings(${interp_name})
    lumio_player_runner_as_lumio(${interp_name})
    set(interp_player "${CMAKE_CURRENT_BINARY_DIR}/player/as-lumio/${interp_name}/lumio")
  endif()
  lumio_library_closure(libraries ${ARG_LIBRARIES})
  set(library_files)
  foreach(library IN LISTS libraries)
    get_target_property(library_file ${library}_block LUMIO_BLOCK_FILE)
    list(APPEND library_files "${library_file}")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*/*.ls")
  set(blocks)
  set(stress_registered)
  set(fixture_areas)
  foreach(source IN LISTS sources)
    cmake_path(GET source STEM name)
    cmake_path(GET source PARENT_PATH area_dir)
    cmake_path(GET area_dir FILENAME area)
    set(expected "${area_dir}/${name}.out")
    if(NOT EXISTS "${expected}")
      continue()
    endif()
    set(id ${prefix_id}_${area}_${name})
    set(switches "--frames 10")
    if(EXISTS "${area_dir}/${name}.switches")
      file(STRINGS "${area_dir}/${name}.switches" switches LIMIT_COUNT 1)
    endif()
    if(EXISTS "${area_dir}/${name}.in")
      string(APPEND switches " --input ${area_dir}/${name}.in")
    endif()
    separate_arguments(switches UNIX_COMMAND "${switches}")
    # An area's fixtures.cmake writes the files its tests load beside both folders of movies (FIXTURE_DIRS).
    if(EXISTS "${area_dir}/fixtures.cmake" AND NOT area IN_LIST fixture_areas)
      list(APPEND fixture_areas ${area})
      set(FIXTURE_DIRS "${CMAKE_CURRENT_BINARY_DIR}/${prefix}/${area}" "${CMAKE_CURRENT_BINARY_DIR}/${prefix}/${area}/stubs")
      include("${area_dir}/fixtures.cmake")
    endif()
    # <name>.wrapper names a script beside the test that runs the player (it gets the command).
    set(wrapper)
    if(EXISTS "${area_dir}/${name}.wrapper")
      file(STRINGS "${area_dir}/${name}.wrapper" wrapper LIMIT_COUNT 1)
      set(wrapper "${area_dir}/${wrapper}")
    endif()
    # A manifest whose code entry keeps debug records ("debug": true) gets a compiled block built alike,
    # so that the stub's digest finds it.
    set(code_debug)
    if(EXISTS "${area_dir}/${name}.json")
      set(movie_input MANIFEST "${area_dir}/${name}.json" DEPENDS "${source}")
      file(READ "${area_dir}/${name}.json" manifest_text)
      if(manifest_text MATCHES "\"debug\": *true")
        set(code_debug DEBUG)
      endif()
    else()
      set(movie_input SOURCES "${source}")
    endif()
    # An area's configuration files (a script limit, say) lie beside both forms of its movies.
    foreach(config zq.cfg zqs.cfg oem.cfg)
      if(EXISTS "${area_dir}/${config}")
        configure_file("${area_dir}/${config}" ${prefix}/${area}/${config} COPYONLY)
        configure_file("${area_dir}/${config}" ${prefix}/${area}/stubs/${config} COPYONLY)
      endif()
    endforeach()
    lumio_movie(${id} OUTPUT ${prefix}/${area}/${name}.lmv ${movie_input} LIBRARIES ${libraries})
    lumio_movie(${id}_stubs OUTPUT ${prefix}/${area}/stubs/${name}.lmv ${movie_input} LIBRARIES ${libraries}
                OPTIONS --stubs)
    lumio_movie_code(${id}_code SOURCES "${source}" DEPS ${libraries} ${code_debug})
    # <name>.shipping marks a test whose compiled code must run as built for shipping (loops the
    # optimiser vectorises, say): it gets a player of its own at that level.
    if(EXISTS "${area_dir}/${name}.shipping")
      lumio_movie_player(${id}_runner BLOCKS ${id}_code SHIPPING)
      lumio_player_runner_as_lumio(${id}_runner)
      set(aot_runner ${id}_runner)
    else()
      list(APPEND blocks ${id}_code)
      set(aot_runner ${runner_name})
    endif()
    add_test(NAME ${prefix}.interp.${area}.${name}
             COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" player "${expected}" ${wrapper} ${interp_player} --interpret
                     ${switches} "${${id}_MOVIE_FILE}")
    add_test(NAME ${prefix}.aot.${area}.${name}
             COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" player "${expected}" ${wrapper}
                     "${CMAKE_CURRENT_BINARY_DIR}/player/as-lumio/${aot_runner}/lumio"
                     ${switches} "${${id}_stubs_MOVIE_FILE}")
    set(environment "TZ=Europe/Berlin")
    if(EXISTS "${area_dir}/${name}.env")
      # A value may hold ";", which would split a CMake list: it is escaped before the lines become one.
      file(READ "${area_dir}/${name}.env" settings)
      # @AREA_DIR@ names the test's source folder, for the files a setting points to.
      string(REPLACE "@AREA_DIR@" "${area_dir}" settings "${settings}")
      string(REPLACE ";" "\\;" settings "${settings}")
      string(STRIP "${settings}" settings)
      string(REPLACE "\n" ";" settings "${settings}")
      string(APPEND environment ";${settings}")
    endif()
    if(ARG_PRIVATE_DIRS OR area STREQUAL "files" OR area STREQUAL "sql")
      list(APPEND environment "LUMIO_TEST_PRIVATE_DIRS=1")
    endif()
    set(labels "")
    if("${area}.${name}" IN_LIST LUMIO_PLAYER_SLOW_UNDER_STRESS)
      set(labels slow_under_stress)
    endif()
    set_tests_properties(${prefix}.interp.${area}.${name} ${prefix}.aot.${area}.${name} PROPERTIES TIMEOUT 60
                         ENVIRONMENT "${environment}" LABELS "${labels}")
    # The collector-stress run plays the interpreted run's movie (taking turns with it when a wrapper
    # keeps files beside the movie).
    if("${area}.${name}" IN_LIST ARG_STRESS)
      list(APPEND stress_registered "${area}.${name}")
      add_test(NAME ${prefix}.stress.${area}.${name}
               COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" player "${expected}" ${wrapper} $<TARGET_FILE:lumio> --interpret
                       ${switches} "${${id}_MOVIE_FILE}")
      set_tests_properties(${prefix}.stress.${area}.${name} PROPERTIES TIMEOUT 120 LABELS gc_stress
                           ENVIRONMENT "${environment};PELGC_STRESS=1;PELGC_VERIFY=1")
      if(wrapper)
        set_tests_properties(${prefix}.interp.${area}.${name} ${prefix}.stress.${area}.${name} PROPERTIES RESOURCE_LOCK ${id})
      endif()
    endif()
    # A program that makes no display object also runs on lsrun, in the same environment.
    if(EXISTS "${area_dir}/${name}.lsrun")
      get_target_property(code_block_file ${id}_code_block LUMIO_BLOCK_FILE)
      add_test(NAME ${prefix}.lsrun.${area}.${name}
               COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" player "${expected}" $<TARGET_FILE:lsrun> ${library_files}
                       "${code_block_file}")
      set_tests_properties(${prefix}.lsrun.${area}.${name} PROPERTIES TIMEOUT 60 ENVIRONMENT "${environment}")
    endif()
    # A test with an input script also runs in the windowed back end, on SDL's off-screen video driver:
    # the lines pass through the window's event queue (as SDL's own finger, key and window events where
    # SDL has them) and must give the same output. It plays the interpreted run's movie: with a wrapper
    # (whose files beside the movie are the movie's) the two runs take turns.
    if(ARG_WINDOWED AND EXISTS "${area_dir}/${name}.in")
      add_test(NAME ${prefix}.window.${area}.${name}
               COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" player "${expected}" ${wrapper} $<TARGET_FILE:lumio> --interpret
                       ${switches} "${${id}_MOVIE_FILE}")
      set_tests_properties(${prefix}.window.${area}.${name} PROPERTIES TIMEOUT 60
                           ENVIRONMENT "${environment};SDL_VIDEODRIVER=offscreen")
      if(wrapper)
        set_tests_properties(${prefix}.interp.${area}.${name} ${prefix}.window.${area}.${name} PROPERTIES RESOURCE_LOCK ${id})
      endif()
    endif()
  endforeach()
  if(blocks)
    lumio_movie_player(${runner_name} BLOCKS ${blocks} LINK ${ARG_LINK})
    lumio_player_runner_as_lumio(${runner_name})
  endif()
  # A listed test that is gone (renamed, say) would leave the stress runs without a word.
  foreach(listed IN LISTS ARG_STRESS)
    if(NOT listed IN_LIST stress_registered)
      message(FATAL_ERROR "lumio_player_tests(DIR ${ARG_DIR}): STRESS names ${listed}, which is no test there")
    endif()
  endforeach()
endfunction()

lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}" WINDOWED STRESS ${LUMIO_PLAYER_STRESS_TESTS})
