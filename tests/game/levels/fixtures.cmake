# The level tests' movie folders are bundles like the game's, with the shell tests' small packs and the
# placeholder packs of the levels built.
pondwick_test_bundles(TARGET game_levels_test_packs MANIFEST "${CMAKE_CURRENT_LIST_DIR}/../shell/packs.json")
