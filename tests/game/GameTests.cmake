# The game's script tests: tests/game/<area>/<name>.ls, player tests (PlayerTests.cmake) named
# game.interp.<area>.<name> and game.aot.<area>.<name>, whose movies link the game's block and the
# test-support block; both players link the game-services extension.
lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}" PREFIX game LIBRARIES testsupport pondwick_game
                   LINK ${LUMIO_GAME_EXTENSIONS})

# Scripted play (tests/game/play/play.py): each NAME.expect of a folder is a run of PROGRAM... with
# NAME.in, NAME.switches and NAME.slots/, as the CTest game.play.<PREFIX>NAME, labelled play, or
# play-long where a NAME.long marks a whole walkthrough (left out of ./build.sh test).
find_program(LUMIO_PYTHON_FOR_PLAY python3 REQUIRED)
function(pondwick_play_tests)
  cmake_parse_arguments(ARG "" "DIR;PREFIX;STORAGE" "COMMAND;DEPENDS" ${ARGN})
  file(GLOB expectations CONFIGURE_DEPENDS "${ARG_DIR}/*.expect")
  foreach(expect IN LISTS expectations)
    cmake_path(GET expect STEM name)
    set(label play)
    if(EXISTS "${ARG_DIR}/${name}.long")
      set(label play-long)
    endif()
    add_test(NAME game.play.${ARG_PREFIX}${name}
             COMMAND "${LUMIO_PYTHON_FOR_PLAY}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/play/play.py" "${ARG_DIR}" ${name}
                     --storage "${ARG_STORAGE}" -- ${ARG_COMMAND})
    set_tests_properties(game.play.${ARG_PREFIX}${name} PROPERTIES LABELS ${label} TIMEOUT 600)
  endforeach()
endfunction()

# The runner's own plays, of a stand-in movie on the game's block played interpreted.
lumio_library_closure(play_standin_libraries pondwick_game)
lumio_movie(game_play_standin OUTPUT game/play/standin/PlayStandIn.lmv
            SOURCES "${CMAKE_CURRENT_LIST_DIR}/play/standin/PlayStandIn.ls" LIBRARIES ${play_standin_libraries})
pondwick_play_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/play/standin" PREFIX standin. STORAGE PlayStandIn
                    COMMAND "${CMAKE_CURRENT_BINARY_DIR}/player/as-lumio/lumio_game_interp_player/lumio" --interpret
                            "${game_play_standin_MOVIE_FILE}")
