# The game's script tests: tests/game/<area>/<name>.ls, player tests (PlayerTests.cmake) named
# game.interp.<area>.<name> and game.aot.<area>.<name>, whose movies link the game's block and the
# test-support block; both players link the game-services extension.
lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}" PREFIX game LIBRARIES testsupport pondwick_game
                   LINK ${LUMIO_GAME_EXTENSIONS})
