# Makes each folder of FIXTURE_DIRS a bundle like the game's: its descriptor, the small packs that
# MANIFEST (an assetgen manifest) names and the game's placeholder packs of the levels built
# (game/packs/level*.json), so every load of a scene finds its files. TARGET builds them.
function(pondwick_test_bundles)
  cmake_parse_arguments(ARG "" "TARGET;MANIFEST" "" ${ARGN})
  file(GLOB level_manifests CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/game/packs/level*.json")
  set(pack_lists)
  foreach(dir IN LISTS FIXTURE_DIRS)
    configure_file("${PROJECT_SOURCE_DIR}/game/movie/application.xml" "${dir}/META-INF/Nimbra/application.xml" COPYONLY)
    add_custom_command(OUTPUT "${dir}/packs.list"
                       COMMAND assetgen --out "${dir}" --list "${dir}/packs.list" "${ARG_MANIFEST}" ${level_manifests}
                       DEPENDS assetgen "${ARG_MANIFEST}" ${level_manifests}
                       COMMENT "Writing the packs of ${ARG_TARGET}")
    list(APPEND pack_lists "${dir}/packs.list")
  endforeach()
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${pack_lists})
endfunction()

# What the game's tests drive level scenes with: pondwicksupport.ProbeScene.
file(GLOB pondwick_support_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../support/pondwick/*.ls")
lumio_movie_library(pondwicksupport SOURCES ${pondwick_support_sources} DEPS scenegraph tween pondwick_game)

# The game's script tests: tests/game/<area>/<name>.ls, player tests (PlayerTests.cmake) named
# game.interp.<area>.<name> and game.aot.<area>.<name>, whose movies link the game's block and the
# test-support blocks; both players link the game-services extension. Each run has folders of its
# own: the game keeps its slots and cloud copy in the user's storage.
lumio_player_tests(DIR "${CMAKE_CURRENT_LIST_DIR}" PREFIX game LIBRARIES testsupport pondwick_game pondwicksupport
                   LINK ${LUMIO_GAME_EXTENSIONS} PRIVATE_DIRS)

# Scripted play (tests/game/play/play.py): each NAME.expect of a folder is a run of PROGRAM... with
# NAME.in, NAME.switches and NAME.slots/, as the CTest game.play.<PREFIX>NAME, labelled play, or
# play-long where a NAME.long marks a whole walkthrough (left out of ./build.sh test); ENVIRONMENT
# settings (NAME=VALUE...) reach the program.
find_program(LUMIO_PYTHON_FOR_PLAY python3 REQUIRED)
function(pondwick_play_tests)
  cmake_parse_arguments(ARG "" "DIR;PREFIX;STORAGE" "COMMAND;DEPENDS;ENVIRONMENT" ${ARGN})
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
    set_tests_properties(game.play.${ARG_PREFIX}${name} PROPERTIES LABELS ${label} TIMEOUT 600
                         ENVIRONMENT "${ARG_ENVIRONMENT}")
  endforeach()
endfunction()

# The runner's own plays, of a stand-in movie on the game's block played interpreted.
lumio_library_closure(play_standin_libraries pondwick_game)
lumio_movie(game_play_standin OUTPUT game/play/standin/PlayStandIn.lmv
            SOURCES "${CMAKE_CURRENT_LIST_DIR}/play/standin/PlayStandIn.ls" LIBRARIES ${play_standin_libraries})
pondwick_play_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/play/standin" PREFIX standin. STORAGE PlayStandIn
                    COMMAND "${CMAKE_CURRENT_BINARY_DIR}/player/as-lumio/lumio_game_interp_player/lumio" --interpret
                            "${game_play_standin_MOVIE_FILE}")

# A test scene on the game's start-up (tests/game/play/scene/PlayScene.ls), played interpreted in the
# menu tests' bundle, whose packs hold the menu's: achievements reaching Game Center, the edition's
# service window.
lumio_movie(game_play_scene OUTPUT game/menu/PlayScene.lmv
            SOURCES "${CMAKE_CURRENT_LIST_DIR}/play/scene/PlayScene.ls" LIBRARIES ${play_standin_libraries}
            OPTIONS --size 1920x1080 --fps 60 --movie-version 33)
pondwick_play_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/play/scene" PREFIX scene. STORAGE com.pondwick.game
                    COMMAND "${CMAKE_CURRENT_BINARY_DIR}/player/as-lumio/lumio_game_interp_player/lumio" --interpret
                            "${game_play_scene_MOVIE_FILE}")

# The game program's menu: a tap on the star opens the bar, whose buttons show the regions of the
# menu pack's sheet that game/packs/menu.json gives them (the colours make_menu.py chose).
pondwick_play_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/play/menu" PREFIX menu. STORAGE com.pondwick.game
                    COMMAND $<TARGET_FILE:pondwick>)

# Level 1 played by taps to level 2, and its finale from a saved game, on a small device screen (the
# level's waits make thousands of frames).
pondwick_play_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/play/level01" PREFIX level01. STORAGE com.pondwick.game
                    COMMAND $<TARGET_FILE:pondwick> ENVIRONMENT LUMIO_DEVICE_SCREEN=256x192)

# Level 2 played by taps from its intro to level 3, its restored finale by one touch, and a saved stage
# the level does not know, on a small device screen.
pondwick_play_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/play/level02" PREFIX level02. STORAGE com.pondwick.game
                    COMMAND $<TARGET_FILE:pondwick> ENVIRONMENT LUMIO_DEVICE_SCREEN=256x192)

# Level 4 played by taps along its shortest road to level 5, with the three talks to the pool that earn
# its achievement, a saved game at a stage the level does not know, and the pictures drawn again after
# a loss of the GPU device, on a small device screen.
pondwick_play_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/play/level04" PREFIX level04. STORAGE com.pondwick.game
                    COMMAND $<TARGET_FILE:pondwick> ENVIRONMENT LUMIO_DEVICE_SCREEN=256x192)

# The game program's start-up: the launch argument --console-echo traces the console, whose first
# lines name the steps from Skylark's root to the autosaved level's scene, in order, and the run ends
# with status 0. A device too old for the game shows the fatal text and never begins the application.
add_test(NAME game.program.startup
         COMMAND "${LUMIO_PYTHON_FOR_PLAY}" "${CMAKE_CURRENT_LIST_DIR}/shell/lines_in_order.py"
                 "${CMAKE_CURRENT_LIST_DIR}/shell/startup.lines"
                 -- $<TARGET_FILE:pondwick> --headless --frames 120 -- --console-echo)
add_test(NAME game.program.refused_device
         COMMAND "${LUMIO_PYTHON_FOR_PLAY}" "${CMAKE_CURRENT_LIST_DIR}/shell/lines_in_order.py"
                 "${CMAKE_CURRENT_LIST_DIR}/shell/refused.lines" --forbid "-------------AppBase.begin"
                 -- $<TARGET_FILE:pondwick> --headless --frames 30 -- --console-echo)
set_tests_properties(game.program.refused_device PROPERTIES ENVIRONMENT "LUMIO_DEVICE_MACHINE=iPad2,5")

# The tree-animation player's frames drawn through the GPU painter against cairo's drawing of the same
# quads (tests/game/framework/TreeAnimPixelsTest.cpp; ImageMagick's compare gives the PSNR).
lumio_test_suite(game_framework_tests DIR game/framework)
if(TARGET game_framework_tests)
  pkg_check_modules(LUMIO_TREEANIM_PIXEL_ORACLES REQUIRED IMPORTED_TARGET cairo)
  target_link_libraries(game_framework_tests PRIVATE PkgConfig::LUMIO_TREEANIM_PIXEL_ORACLES)
  target_include_directories(game_framework_tests PRIVATE "${PROJECT_SOURCE_DIR}")
  add_dependencies(game_framework_tests lumio game_framework_treeanim_pixels_movie game_framework_test_records)
  target_compile_definitions(game_framework_tests PRIVATE
    LUMIO_COMMAND="$<PATH:RELATIVE_PATH,$<TARGET_FILE:lumio>,${PROJECT_BINARY_DIR}>"
    TREEANIM_PIXELS_MOVIE="$<PATH:RELATIVE_PATH,${CMAKE_CURRENT_BINARY_DIR}/game/framework/treeanim_pixels.lmv,${PROJECT_BINARY_DIR}>")
endif()

# Level 3 from a saved game at the level: the solution's finale to level 4, whose opening continues the
# finale's music on channel 8, and the pull in vain back to the puzzle stage, on a small device screen.
pondwick_play_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/play/level03" PREFIX level03. STORAGE com.pondwick.game
                    COMMAND $<TARGET_FILE:pondwick> ENVIRONMENT LUMIO_DEVICE_SCREEN=256x192)

# Level 5 played from its opening to level 6 on either side, and a saved game with a stage the level
# does not know, on a small device screen.
pondwick_play_tests(DIR "${CMAKE_CURRENT_LIST_DIR}/play/level05" PREFIX level05. STORAGE com.pondwick.game
                    COMMAND $<TARGET_FILE:pondwick> ENVIRONMENT LUMIO_DEVICE_SCREEN=256x192)
