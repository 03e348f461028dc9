# The script libraries' tests: tests/libs/<library>/<area>/<name>.ls, player tests (PlayerTests.cmake)
# named <library>.interp.<area>.<name> and <library>.aot.<area>.<name>, whose movies link the
# library and the test-support block.

# What tests print with: attempt, errorText, show and hex (package testsupport).
file(GLOB test_support_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../support/script/*.ls")
lumio_movie_library(testsupport SOURCES ${test_support_sources})

lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/scenegraph" PREFIX scenegraph LIBRARIES testsupport scenegraph)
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
