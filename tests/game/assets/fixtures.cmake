# The asset tests' movie folders are bundles like the game's, with the shell tests' small packs: level
# 1's collection holds the five atlas images its loader decodes and their atlas texts.
pondwick_test_bundles(TARGET game_assets_test_packs MANIFEST "${CMAKE_CURRENT_LIST_DIR}/../shell/packs.json")
