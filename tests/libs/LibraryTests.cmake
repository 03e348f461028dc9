# The script libraries' tests: tests/libs/<library>/<area>/<name>.ls, player tests (PlayerTests.cmake)
# named <library>.interp.<area>.<name> and <library>.aot.<area>.<name>, whose movies link the
# library and the test-support block.

# What tests print with: attempt, errorText, show and hex (package testsupport).
file(GLOB test_support_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../support/script/*.ls")
lumio_movie_library(testsupport SOURCES ${test_support_sources})

# What the scene graph's tests draw textures with before its own quads do: skylarksupport.TexturedQuad.
file(GLOB skylark_support_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../support/skylark/*.ls")
lumio_movie_library(skylarksupport SOURCES ${skylark_support_sources} DEPS scenegraph)

# The scene graph's tests with an input script run in the windowed back end too (scenegraph.window.*).
lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/scenegraph" PREFIX scenegraph
                   LIBRARIES testsupport scenegraph skylarksupport WINDOWED)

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
# The frame and images movies' frames through the GPU painter against cairo's drawing of their scenes
# (the frame movie's also against its frame before its context was disposed and its device lost, and
# against what Stage.drawToBitmapData read back).
lumio_test_suite(scenegraph_display_tests DIR libs/scenegraph/display)
if(TARGET scenegraph_display_tests)
  target_link_libraries(scenegraph_display_tests PRIVATE PkgConfig::LUMIO_SKYLARK_FRAME_ORACLES)
  target_include_directories(scenegraph_display_tests PRIVATE "${PROJECT_SOURCE_DIR}")
  add_dependencies(scenegraph_display_tests lumio scenegraph_display_frame_movie scenegraph_display_images_movie
                   scenegraph_display_atlas)
  target_compile_definitions(scenegraph_display_tests PRIVATE
    LUMIO_COMMAND="$<PATH:RELATIVE_PATH,$<TARGET_FILE:lumio>,${PROJECT_BINARY_DIR}>"
    SKYLARK_FRAME_MOVIE="$<PATH:RELATIVE_PATH,${CMAKE_CURRENT_BINARY_DIR}/scenegraph/display/frame.lmv,${PROJECT_BINARY_DIR}>"
    SKYLARK_FRAME_INPUT="${CMAKE_CURRENT_LIST_DIR}/scenegraph/display/frame.in"
    SKYLARK_IMAGES_MOVIE="$<PATH:RELATIVE_PATH,${CMAKE_CURRENT_BINARY_DIR}/scenegraph/display/images.lmv,${PROJECT_BINARY_DIR}>")
endif()
# The atlas frame movie's last frame against cairo's composite of the same regions of the same PNG;
# the restore movie's pictures on its three contexts against its first; the ZUD movie's levels
# against libsquish's decode of the blocks zudpack's writer makes (where libsquish is installed).
lumio_test_suite(scenegraph_textures_tests DIR libs/scenegraph/textures)
if(TARGET scenegraph_textures_tests)
  target_link_libraries(scenegraph_textures_tests PRIVATE PkgConfig::LUMIO_SKYLARK_FRAME_ORACLES)
  target_include_directories(scenegraph_textures_tests PRIVATE "${PROJECT_SOURCE_DIR}")
  add_dependencies(scenegraph_textures_tests lumio scenegraph_textures_atlas_frame_movie
                   scenegraph_textures_restore_movie scenegraph_textures_zud_movie)
  if(TARGET zudpack_core)
    target_link_libraries(scenegraph_textures_tests PRIVATE zudpack_core ${ZUDPACK_SQUISH_LIBRARY})
    target_include_directories(scenegraph_textures_tests SYSTEM PRIVATE ${ZUDPACK_SQUISH_INCLUDE})
    set_tests_properties(scenegraph_textures_tests PROPERTIES ENVIRONMENT "${LUMIO_SQUISH_ENVIRONMENT}")
  else()
    get_target_property(textures_test_sources scenegraph_textures_tests SOURCES)
    list(FILTER textures_test_sources EXCLUDE REGEX "ZudLevelsFrameTest")
    set_property(TARGET scenegraph_textures_tests PROPERTY SOURCES ${textures_test_sources})
  endif()
  target_compile_definitions(scenegraph_textures_tests PRIVATE
    LUMIO_COMMAND="$<PATH:RELATIVE_PATH,$<TARGET_FILE:lumio>,${PROJECT_BINARY_DIR}>"
    SKYLARK_ATLAS_FRAME_MOVIE="$<PATH:RELATIVE_PATH,${CMAKE_CURRENT_BINARY_DIR}/scenegraph/textures/atlas_frame.lmv,${PROJECT_BINARY_DIR}>"
    SKYLARK_ATLAS_PICTURE="${CMAKE_CURRENT_LIST_DIR}/scenegraph/textures/fixtures/atlas_picture.png"
    SKYLARK_RESTORE_MOVIE="$<PATH:RELATIVE_PATH,${CMAKE_CURRENT_BINARY_DIR}/scenegraph/textures/restore.lmv,${PROJECT_BINARY_DIR}>"
    SKYLARK_RESTORE_INPUT="${CMAKE_CURRENT_LIST_DIR}/scenegraph/textures/restore.in"
    SKYLARK_ZUD_MOVIE="$<PATH:RELATIVE_PATH,${CMAKE_CURRENT_BINARY_DIR}/scenegraph/textures/zud.lmv,${PROJECT_BINARY_DIR}>"
    SKYLARK_ZUD_LEVELS="${CMAKE_CURRENT_LIST_DIR}/scenegraph/textures/fixtures/levels.zud")
endif()
# The text frame movie's last frame against cairo's composite of the test font's glyphs at the places
# its XML gives.
lumio_test_suite(scenegraph_text_tests DIR libs/scenegraph/text)
if(TARGET scenegraph_text_tests)
  target_link_libraries(scenegraph_text_tests PRIVATE PkgConfig::LUMIO_SKYLARK_FRAME_ORACLES)
  target_include_directories(scenegraph_text_tests PRIVATE "${PROJECT_SOURCE_DIR}")
  add_dependencies(scenegraph_text_tests lumio scenegraph_text_frame_movie scenegraph_text_font)
  target_compile_definitions(scenegraph_text_tests PRIVATE
    LUMIO_COMMAND="$<PATH:RELATIVE_PATH,$<TARGET_FILE:lumio>,${PROJECT_BINARY_DIR}>"
    SKYLARK_TEXT_FRAME_MOVIE="$<PATH:RELATIVE_PATH,${CMAKE_CURRENT_BINARY_DIR}/scenegraph/text/frame.lmv,${PROJECT_BINARY_DIR}>")
endif()
# The running instance's frames: tweened images at 1920x1080 against cairo's drawing of the positions
# they print, the fatal-error boxes where the movies put them.
lumio_test_suite(scenegraph_core_tests DIR libs/scenegraph/core)
if(TARGET scenegraph_core_tests)
  target_link_libraries(scenegraph_core_tests PRIVATE PkgConfig::LUMIO_SKYLARK_FRAME_ORACLES)
  target_include_directories(scenegraph_core_tests PRIVATE "${PROJECT_SOURCE_DIR}")
  add_dependencies(scenegraph_core_tests lumio scenegraph_core_tweened_images_movie scenegraph_core_no_context_movie)
  target_compile_definitions(scenegraph_core_tests PRIVATE
    LUMIO_COMMAND="$<PATH:RELATIVE_PATH,$<TARGET_FILE:lumio>,${PROJECT_BINARY_DIR}>"
    SKYLARK_TWEENED_IMAGES_MOVIE="$<PATH:RELATIVE_PATH,${CMAKE_CURRENT_BINARY_DIR}/scenegraph/core/tweened_images.lmv,${PROJECT_BINARY_DIR}>"
    SKYLARK_NO_CONTEXT_MOVIE="$<PATH:RELATIVE_PATH,${CMAKE_CURRENT_BINARY_DIR}/scenegraph/core/no_context.lmv,${PROJECT_BINARY_DIR}>")
endif()
lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/tween" PREFIX tween LIBRARIES testsupport tween)

# Checks by Python scripts (numpy, cairo, ImageMagick, apitrace) of what library test movies make, both
# ways: library_movie_check(LIBRARY NAME AREA MOVIE SCRIPT) runs LIBRARY/AREA/SCRIPT with the player's
# command line and the movie, as LIBRARY.interp.AREA.NAME and LIBRARY.aot.AREA.NAME.
find_program(LUMIO_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
function(library_movie_check library name area movie script)
  set(movies "${CMAKE_CURRENT_BINARY_DIR}/${library}/${area}")
  set(checker "${CMAKE_CURRENT_LIST_DIR}/${library}/${area}/${script}")
  add_test(NAME ${library}.interp.${area}.${name}
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${checker}" $<TARGET_FILE:lumio> --headless --interpret
                   "${movies}/${movie}.lmv")
  add_test(NAME ${library}.aot.${area}.${name}
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${checker}"
                   "${CMAKE_CURRENT_BINARY_DIR}/player/as-lumio/lumio_${library}_test_runner/lumio" --headless
                   "${movies}/stubs/${movie}.lmv")
  set_tests_properties(${library}.interp.${area}.${name} ${library}.aot.${area}.${name} PROPERTIES TIMEOUT 120)
endfunction()
if(LUMIO_SYSTEM_PYTHON)
  # What a listener hears of the volume tween on a sound channel (numpy reads the --wav output).
  library_movie_check(tween volume_wav plugins volume check_volume_wav.py)
  # The colour plugins' channels and the colour matrix filter's matrices recomputed with numpy.
  library_movie_check(tween colours_numpy plugins colours check_colours.py)
  library_movie_check(tween filters_numpy plugins filters check_colours.py)
  # Bezier paths, their arc-length timing and directions recomputed with numpy.
  library_movie_check(tween paths_numpy bezier paths check_bezier.py)
  # A rectangle tinted half-way to red, drawn by the cpu renderer, against cairo (ImageMagick compare).
  library_movie_check(tween tint_pixels_cairo plugins tint_pixels check_tint_pixels.py)
  # The painter's draw calls a frame against the glDrawElements calls of a trace of the same run; not
  # under AddressSanitizer, whose runtime must be the first library loaded and cannot follow the
  # tracer's preloaded wrapper (as the GL device's trace counts in tests/CMakeLists.txt).
  if(NOT LUMIO_SANITIZE MATCHES "address")
    library_movie_check(scenegraph draw_calls_apitrace display draw_calls count_draw_calls.py)
  endif()
  # Base filters leave the pictures as they were, pixel for pixel (numpy over the player's PNG files).
  library_movie_check(scenegraph filter_pixels filters pixels check_filter_pixels.py)
endif()

# The physics tests' stand-ins for engine parts that come later (a space, a body posed by hand).
file(GLOB physics_double_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/physics/doubles/*.ls")
lumio_movie_library(physicsdoubles SOURCES ${physics_double_sources} DEPS physics)
lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/physics" PREFIX physics LIBRARIES testsupport physics physicsdoubles)

# A program compiled with the physics library on lsrun's host (lumio_script_program) prints what the
# interpreted movie of the same source prints.
if(TARGET lsrun AND TARGET lsaotc)
  set(physics_program_source "${CMAKE_CURRENT_LIST_DIR}/physics/support/pair_hash.ls")
  lumio_script_program(physics_pair_hash_program SOURCES "${physics_program_source}" LIBRARIES testsupport physics
                       RUNNER physics_programs)
  add_test(NAME physics.program.support.pair_hash
           COMMAND "${LUMIO_OUTPUT_TEST_RUNNER}" player "${CMAKE_CURRENT_LIST_DIR}/physics/support/pair_hash.out"
                   $<TARGET_FILE:physics_programs> physics_pair_hash_program)
  set_tests_properties(physics.program.support.pair_hash PROPERTIES TIMEOUT 60)
endif()

# The physics library's numbers against numpy (check_numeric.py): the fast reciprocal square root bit
# for bit, the matrices within 1e-12, printed by a program compiled with the library and by the same
# block on the interpreter.
if(TARGET lsrun AND TARGET lsaotc AND LUMIO_SYSTEM_PYTHON)
  set(physics_oracle "${CMAKE_CURRENT_LIST_DIR}/physics/geom/oracle")
  lumio_script_program(physics_numeric_program SOURCES "${physics_oracle}/numeric.ls" LIBRARIES physics
                       RUNNER physics_programs)
  get_target_property(physics_block_file physics_block LUMIO_BLOCK_FILE)
  get_target_property(physics_numeric_block physics_numeric_program_program_block LUMIO_BLOCK_FILE)
  add_test(NAME physics.program.geom.numeric
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${physics_oracle}/check_numeric.py"
                   $<TARGET_FILE:physics_programs> physics_numeric_program)
  add_test(NAME physics.interp.geom.numeric
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${physics_oracle}/check_numeric.py" $<TARGET_FILE:lsrun>
                   "${physics_block_file}" "${physics_numeric_block}")
  set_tests_properties(physics.program.geom.numeric physics.interp.geom.numeric PROPERTIES TIMEOUT 120)
endif()

# The body's frame transforms against numpy (check_transforms.py): 2,000 seeded bodies and points
# taken between the body's frame and the world's within 1e-12.
if(TARGET lsrun AND TARGET lsaotc AND LUMIO_SYSTEM_PYTHON)
  set(physics_callbacks_oracle "${CMAKE_CURRENT_LIST_DIR}/physics/callbacks/oracle")
  lumio_script_program(physics_transforms_program SOURCES "${physics_callbacks_oracle}/transforms.ls" LIBRARIES physics
                       RUNNER physics_programs)
  get_target_property(physics_transforms_block physics_transforms_program_program_block LUMIO_BLOCK_FILE)
  add_test(NAME physics.program.callbacks.transforms
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${physics_callbacks_oracle}/check_transforms.py"
                   $<TARGET_FILE:physics_programs> physics_transforms_program)
  add_test(NAME physics.interp.callbacks.transforms
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${physics_callbacks_oracle}/check_transforms.py" $<TARGET_FILE:lsrun>
                   "${physics_block_file}" "${physics_transforms_block}")
  set_tests_properties(physics.program.callbacks.transforms physics.interp.callbacks.transforms PROPERTIES TIMEOUT 120)
endif()

# The physics library's polygons against Shapely and numpy (check_polygons.py): queries, decompositions,
# simplification and cuts of the seeded polygons of make_polygons.py, printed by a program compiled with
# the library and by the same block on the interpreter.
if(TARGET lsrun AND TARGET lsaotc AND LUMIO_SYSTEM_PYTHON)
  set(physics_polygon_oracle "${CMAKE_CURRENT_LIST_DIR}/physics/polygons/oracle")
  lumio_script_program(physics_polygon_program
                       SOURCES "${physics_polygon_oracle}/polygons_fixture.ls" "${physics_polygon_oracle}/polygon_oracle.ls"
                       LIBRARIES physics RUNNER physics_programs)
  get_target_property(physics_polygon_block physics_polygon_program_program_block LUMIO_BLOCK_FILE)
  add_test(NAME physics.program.polygons.shapely
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${physics_polygon_oracle}/check_polygons.py"
                   $<TARGET_FILE:physics_programs> physics_polygon_program)
  add_test(NAME physics.interp.polygons.shapely
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${physics_polygon_oracle}/check_polygons.py" $<TARGET_FILE:lsrun>
                   "${physics_block_file}" "${physics_polygon_block}")
  set_tests_properties(physics.program.polygons.shapely physics.interp.polygons.shapely PROPERTIES TIMEOUT 300)
endif()

# The two runs of a physics oracle test NAME: the checker command (the arguments after TIMEOUT) given
# PROGRAM compiled with the library (physics_programs PROGRAM), and given lsrun with the library's block
# and PROGRAM's block on the interpreter.
function(physics_oracle_tests name program timeout)
  get_property(runner_blocks GLOBAL PROPERTY LUMIO_RUNNER_physics_programs_BLOCKS)
  if(NOT ${program}_program IN_LIST runner_blocks)
    message(FATAL_ERROR "physics_oracle_tests(${name}): ${program} is not given RUNNER physics_programs")
  endif()
  get_target_property(block ${program}_program_block LUMIO_BLOCK_FILE)
  add_test(NAME physics.program.${name} COMMAND ${ARGN} $<TARGET_FILE:physics_programs> ${program})
  add_test(NAME physics.interp.${name} COMMAND ${ARGN} $<TARGET_FILE:lsrun> "${physics_block_file}" "${block}")
  set_tests_properties(physics.program.${name} physics.interp.${name} PROPERTIES TIMEOUT ${timeout})
endfunction()

# The physics shapes against independent oracles (check_shapes.py): areas, centroids and inertias
# against numpy's and shapely's double-precision closed forms and Box2D's mass data (a test-only
# program, box2d_mass), ring verdicts against shapely's validity, hull and area, filter decisions
# against the bit rule; printed by a program compiled with the library and by the same block on the
# interpreter.
find_package(box2d QUIET)
if(TARGET lsrun AND TARGET lsaotc AND LUMIO_SYSTEM_PYTHON AND box2d_FOUND)
  set(physics_shapes_oracle "${CMAKE_CURRENT_LIST_DIR}/physics/shapes/oracle")
  add_executable(physics_box2d_mass "${physics_shapes_oracle}/box2d_mass.cpp")
  target_link_libraries(physics_box2d_mass PRIVATE box2d::box2d)
  lumio_script_program(physics_shapes_oracle_program SOURCES "${physics_shapes_oracle}/shapes_oracle.ls" LIBRARIES physics
                       RUNNER physics_programs)
  physics_oracle_tests(shapes.oracle physics_shapes_oracle_program 120
                       "${LUMIO_SYSTEM_PYTHON}" "${physics_shapes_oracle}/check_shapes.py" $<TARGET_FILE:physics_box2d_mass>)
endif()

# The physics bodies and contacts against independent oracles: mass, centre of mass and inertia of
# seeded multi-shape bodies against numpy's closed forms and Box2D's ResetMassData (check_bodies.py
# with a test-only program, box2d_body_mass), the type and lock rules, the world centre and box;
# printed by a program compiled with the library and by the same block on the interpreter.
if(TARGET lsrun AND TARGET lsaotc AND LUMIO_SYSTEM_PYTHON AND box2d_FOUND)
  set(physics_collide_oracle "${CMAKE_CURRENT_LIST_DIR}/physics/collide/oracle")
  add_executable(physics_box2d_body_mass "${physics_collide_oracle}/box2d_body_mass.cpp")
  target_link_libraries(physics_box2d_body_mass PRIVATE box2d::box2d)
  lumio_script_program(physics_bodies_oracle_program SOURCES "${physics_collide_oracle}/bodies_oracle.ls" LIBRARIES physics
                       RUNNER physics_programs)
  physics_oracle_tests(collide.bodies_oracle physics_bodies_oracle_program 120
                       "${LUMIO_SYSTEM_PYTHON}" "${physics_collide_oracle}/check_bodies.py" $<TARGET_FILE:physics_box2d_body_mass>)

  # Contact generation on 20,000 seeded poses per pair kind against Box2D's manifolds and, for
  # circle pairs, the exact normal and depth (check_contacts, a test-only program); the interpreted
  # run checks the first 10,000 of the same poses (its own block with the smaller count). The
  # compiled library is built at the test level, at about the interpreter's speed per pose.
  add_executable(physics_check_contacts "${physics_collide_oracle}/check_contacts.cpp")
  target_link_libraries(physics_check_contacts PRIVATE box2d::box2d)
  set(physics_seeded_shapes "${physics_collide_oracle}/SeededShapes.ls")
  lumio_script_program(physics_contacts_oracle_program
                       SOURCES "${physics_collide_oracle}/contacts_poses.ls" "${physics_seeded_shapes}"
                               "${physics_collide_oracle}/contacts_oracle.ls"
                       LIBRARIES physics RUNNER physics_programs)
  lumio_script_block(physics_contacts_oracle_interpreted
                     SOURCES "${physics_collide_oracle}/contacts_poses_interpreted.ls" "${physics_seeded_shapes}"
                             "${physics_collide_oracle}/contacts_oracle.ls"
                     DEPS builtin lsrun api physics)
  get_target_property(physics_contacts_oracle_block physics_contacts_oracle_interpreted_block LUMIO_BLOCK_FILE)
  add_test(NAME physics.program.collide.contacts_oracle
           COMMAND physics_check_contacts 20000 $<TARGET_FILE:physics_programs> physics_contacts_oracle_program)
  add_test(NAME physics.interp.collide.contacts_oracle
           COMMAND physics_check_contacts 10000 $<TARGET_FILE:lsrun> "${physics_block_file}" "${physics_contacts_oracle_block}")
  set_tests_properties(physics.program.collide.contacts_oracle physics.interp.collide.contacts_oracle PROPERTIES TIMEOUT 300)

  # Distances with witnesses, sweeps and ray hits on a few thousand seeded queries per kind against
  # the closed forms and Box2D's b2Distance, b2TimeOfImpact and RayCast (check_geometry, a test-only
  # program).
  add_executable(physics_check_geometry "${physics_collide_oracle}/check_geometry.cpp")
  target_link_libraries(physics_check_geometry PRIVATE box2d::box2d)
  lumio_script_program(physics_geometry_oracle_program
                       SOURCES "${physics_seeded_shapes}" "${physics_collide_oracle}/geometry_oracle.ls" LIBRARIES physics
                       RUNNER physics_programs)
  physics_oracle_tests(collide.geometry_oracle physics_geometry_oracle_program 120 physics_check_geometry)

  # The fluid overlap of seeded circle pairs against the lens formula and shapely (check_fluid.py).
  lumio_script_program(physics_fluid_oracle_program SOURCES "${physics_collide_oracle}/fluid_oracle.ls" LIBRARIES physics
                       RUNNER physics_programs)
  physics_oracle_tests(collide.fluid_oracle physics_fluid_oracle_program 120
                       "${LUMIO_SYSTEM_PYTHON}" "${physics_collide_oracle}/check_fluid.py")
endif()

# The space's queries on seeded worlds of 2,000 shapes, on both broad phases, against a brute-force
# test of every shape and Box2D's b2DynamicTree::Query, b2World::RayCast and b2ShapeCast
# (check_queries, a test-only program).
if(TARGET lsrun AND TARGET lsaotc AND box2d_FOUND)
  set(physics_queries_oracle "${CMAKE_CURRENT_LIST_DIR}/physics/queries/oracle")
  add_executable(physics_check_queries "${physics_queries_oracle}/check_queries.cpp")
  target_include_directories(physics_check_queries PRIVATE "${CMAKE_CURRENT_LIST_DIR}/physics/collide/oracle")
  target_link_libraries(physics_check_queries PRIVATE box2d::box2d)
  lumio_script_program(physics_queries_oracle_program SOURCES "${physics_queries_oracle}/queries_oracle.ls" LIBRARIES physics
                       RUNNER physics_programs)
  physics_oracle_tests(queries.oracle physics_queries_oracle_program 120 physics_check_queries)
endif()

# Resting contacts against another engine (check_resting.py with a test-only program, box2d_resting):
# a box dropped on a floor and a stack of 10 boxes at three step sizes and iteration counts, the
# dropped box's depth within the slop of the other's, our stack standing wherever the other's does
# and its contacts no deeper than the other's; printed by a program compiled with the library and by
# the same block on the interpreter.
if(TARGET lsrun AND TARGET lsaotc AND LUMIO_SYSTEM_PYTHON AND box2d_FOUND)
  set(physics_step_oracle "${CMAKE_CURRENT_LIST_DIR}/physics/step/oracle")
  add_executable(physics_box2d_resting "${physics_step_oracle}/box2d_resting.cpp")
  target_link_libraries(physics_box2d_resting PRIVATE box2d::box2d)
  lumio_script_program(physics_resting_heights_program SOURCES "${physics_step_oracle}/resting_heights.ls" LIBRARIES physics
                       RUNNER physics_programs)
  physics_oracle_tests(step.resting_oracle physics_resting_heights_program 120
                       "${LUMIO_SYSTEM_PYTHON}" "${physics_step_oracle}/check_resting.py" $<TARGET_FILE:physics_box2d_resting>)
endif()

# The physics step on whole scenes (free fall, drops, a ramp, resting gaps, stacks, pyramids, a
# circle gas) against Box2D and Chipmunk (compare_scenes.py): the oracles' statistics are the
# committed box2d_scenes.txt and chipmunk_scenes.txt, which their test-only programs write
# (`compare_scenes.py --write`); the library's come from a program compiled with it.
find_path(physics_chipmunk_include chipmunk/chipmunk.h)
find_library(physics_chipmunk_library chipmunk)
if(TARGET lsrun AND TARGET lsaotc AND LUMIO_SYSTEM_PYTHON AND box2d_FOUND AND physics_chipmunk_include
   AND physics_chipmunk_library)
  set(physics_scene_oracle "${CMAKE_CURRENT_LIST_DIR}/physics/oracle")
  add_executable(physics_box2d_scenes "${physics_scene_oracle}/box2d_scenes.cpp")
  target_link_libraries(physics_box2d_scenes PRIVATE box2d::box2d)
  add_executable(physics_chipmunk_scenes "${physics_scene_oracle}/chipmunk_scenes.cpp")
  target_include_directories(physics_chipmunk_scenes PRIVATE "${physics_chipmunk_include}")
  target_link_libraries(physics_chipmunk_scenes PRIVATE "${physics_chipmunk_library}" m)
  lumio_script_program(physics_scenes_program SOURCES "${physics_scene_oracle}/scenes.ls" LIBRARIES physics
                       RUNNER physics_programs)
  add_test(NAME physics.program.oracle.scenes
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${physics_scene_oracle}/compare_scenes.py"
                   $<TARGET_FILE:physics_programs> physics_scenes_program)
  # With the solver in, the piles make the run take minutes (about 200 CPU-s with the library
  # compiled at the test level): labelled long, which ./build.sh test leaves out; `ctest -L long`
  # runs it.
  set_tests_properties(physics.program.oracle.scenes PROPERTIES TIMEOUT 900 LABELS long)
  # The interaction events of a rain of circles and a pour of boxes down a ramp, and the impulse the
  # rain's box takes, against Box2D's contact listener and Chipmunk's begin and separate handlers
  # (compare_counts.py runs the three programs on CountScenes.h's scenes).
  foreach(engine IN ITEMS box2d chipmunk)
    add_executable(physics_${engine}_counts "${physics_scene_oracle}/${engine}_counts.cpp")
  endforeach()
  target_link_libraries(physics_box2d_counts PRIVATE box2d::box2d)
  target_include_directories(physics_chipmunk_counts PRIVATE "${physics_chipmunk_include}")
  target_link_libraries(physics_chipmunk_counts PRIVATE "${physics_chipmunk_library}" m)
  lumio_script_program(physics_counts_program SOURCES "${physics_scene_oracle}/counts.ls" LIBRARIES physics
                       RUNNER physics_programs)
  # Compiled only: the rain's settling pile makes an interpreted run take minutes.
  add_test(NAME physics.program.oracle.counts
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${physics_scene_oracle}/compare_counts.py"
                   $<TARGET_FILE:physics_box2d_counts> $<TARGET_FILE:physics_chipmunk_counts>
                   $<TARGET_FILE:physics_programs> physics_counts_program)
  set_tests_properties(physics.program.oracle.counts PROPERTIES TIMEOUT 300)
endif()

# Every physics program above is linked into the one executable physics_programs, which runs the
# program its first argument names: one link and one compiled library for all of them.
if(TARGET lsrun AND TARGET lsaotc)
  lumio_script_runner(physics_programs)
endif()
