# The framework tests play in bundles like the shell tests', with the same small packs, so the
# stand-in level the start-up opens finds its files.
pondwick_test_bundles(TARGET game_framework_test_packs MANIFEST "${CMAKE_CURRENT_LIST_DIR}/../shell/packs.json")
