# The menu tests' movie folders: bundles like the shell tests', with the menu's placeholder pack, its
# previews and the menu sounds written by assetgen from game/packs/menu.json and placeholder.json.
pondwick_test_bundles(TARGET game_menu_test_packs MANIFEST "${CMAKE_CURRENT_LIST_DIR}/../shell/packs.json")
set(menu_fixture_outputs)
foreach(dir IN LISTS FIXTURE_DIRS)
  add_custom_command(OUTPUT "${dir}/menu.list"
                     COMMAND assetgen --out "${dir}" --list "${dir}/menu.list" "${PROJECT_SOURCE_DIR}/game/packs/menu.json"
                             "${PROJECT_SOURCE_DIR}/game/packs/placeholder.json"
                     DEPENDS assetgen "${dir}/packs.list" "${PROJECT_SOURCE_DIR}/game/packs/menu.json" "${PROJECT_SOURCE_DIR}/game/packs/placeholder.json"
                     COMMENT "Writing the menu tests' pack")
  list(APPEND menu_fixture_outputs "${dir}/menu.list")
endforeach()
add_custom_target(game_menu_test_menu_pack ALL DEPENDS ${menu_fixture_outputs})
