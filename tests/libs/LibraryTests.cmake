# The script libraries' tests: tests/libs/<library>/<area>/<name>.ls, player tests (PlayerTests.cmake)
# named <library>.interp.<area>.<name> and <library>.aot.<area>.<name>, whose movies link the
# library and the test-support block.

# What tests print with: attempt, errorText, show and hex (package testsupport).
file(GLOB test_support_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../support/script/*.ls")
lumio_movie_library(testsupport SOURCES ${test_support_sources})

lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/scenegraph" PREFIX scenegraph LIBRARIES testsupport scenegraph)
lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/physics" PREFIX physics LIBRARIES testsupport physics)
