# The script libraries' tests: tests/libs/<library>/<area>/<name>.ls, player tests (PlayerTests.cmake)
# named <library>.interp.<area>.<name> and <library>.aot.<area>.<name>, whose movies link the
# library and the test-support block.

# What tests print with: attempt, errorText, show and hex (package testsupport).
file(GLOB test_support_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../support/script/*.ls")
lumio_movie_library(testsupport SOURCES ${test_support_sources})

lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/scenegraph" PREFIX scenegraph LIBRARIES testsupport scenegraph)

# The effects movie's last frame against cairo's drawing of its scene and against what the movie read
# back (libpng reads the frame, ImageMagick's compare gives the PSNR); the platform movie under each
# platform code of LUMIO_DEVICE_VERSION.
lumio_test_suite(scenegraph_rendering_tests DIR libs/scenegraph/rendering)
if(TARGET scenegraph_rendering_tests)
  pkg_check_modules(LUMIO_SKYLARK_FRAME_ORACLES REQUIRED IMPORTED_TARGET cairo libpng)
  target_link_libraries(scenegraph_rendering_tests PRIVATE PkgConfig::LUMIO_SKYLARK_FRAME_ORACLES)
  target_include_directories(scenegraph_rendering_tests PRIVATE "${PROJECT_SOURCE_DIR}")
  add_dependencies(scenegraph_rendering_tests lumio scenegraph_rendering_effects_movie
                   scenegraph_rendering_desktop_platform_movie)
  target_compile_definitions(scenegraph_rendering_tests PRIVATE
    LUMIO_COMMAND="$<PATH:RELATIVE_PATH,$<TARGET_FILE:lumio>,${PROJECT_BINARY_DIR}>"
    SKYLARK_EFFECTS_MOVIE="$<PATH:RELATIVE_PATH,${CMAKE_CURRENT_BINARY_DIR}/scenegraph/rendering/effects.lmv,${PROJECT_BINARY_DIR}>"
    SKYLARK_PLATFORM_MOVIE="$<PATH:RELATIVE_PATH,${CMAKE_CURRENT_BINARY_DIR}/scenegraph/rendering/desktop_platform.lmv,${PROJECT_BINARY_DIR}>")
endif()
lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/tween" PREFIX tween LIBRARIES testsupport tween)

# What a listener hears of the volume tween on a sound channel (check_volume_wav.py with numpy reads
# the --wav output), both ways.
find_program(LUMIO_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(LUMIO_SYSTEM_PYTHON)
  set(tween_movies "${CMAKE_CURRENT_BINARY_DIR}/tween/plugins")
  add_test(NAME tween.interp.plugins.volume_wav
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/tween/plugins/check_volume_wav.py"
                   $<TARGET_FILE:lumio> --headless --interpret "${tween_movies}/volume.lmv")
  add_test(NAME tween.aot.plugins.volume_wav
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/tween/plugins/check_volume_wav.py"
                   "${CMAKE_CURRENT_BINARY_DIR}/player/as-lumio/lumio_tween_test_runner/lumio" --headless
                   "${tween_movies}/stubs/volume.lmv")
  set_tests_properties(tween.interp.plugins.volume_wav tween.aot.plugins.volume_wav PROPERTIES TIMEOUT 120)
endif()

lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/physics" PREFIX physics LIBRARIES testsupport physics)

# A program compiled with the physics library on lsrun's host (lumio_script_program) prints what the
# interpreted movie of the same source prints.
if(TARGET lsrun AND TARGET lsaotc)
  set(physics_program_source "${CMAKE_CURRENT_LIST_DIR}/physics/support/pair_hash.ls")
  lumio_script_program(physics_pair_hash_program SOURCES "${physics_program_source}" LIBRARIES testsupport physics)
  add_test(NAME physics.program.support.pair_hash
           COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" player "${CMAKE_CURRENT_LIST_DIR}/physics/support/pair_hash.out"
                   $<TARGET_FILE:physics_pair_hash_program>)
  set_tests_properties(physics.program.support.pair_hash PROPERTIES TIMEOUT 60)
endif()
