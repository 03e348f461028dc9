# The shell tests' movie folders are bundles like the game's, with small packs of the scenes the tests
# open (written by assetgen from packs.json).
pondwick_test_bundles(TARGET game_shell_test_packs MANIFEST "${CMAKE_CURRENT_LIST_DIR}/packs.json")
