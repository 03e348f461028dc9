# The menu tests' movie folders are bundles like the game's, with small packs: the shell tests' scenes
# and the menu's sounds.
pondwick_test_bundles(TARGET game_menu_test_packs MANIFEST "${CMAKE_CURRENT_LIST_DIR}/packs.json")
