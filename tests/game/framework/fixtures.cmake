# The framework tests' movie folders: bundles like the shell tests', with the same small packs, so the
# stand-in level the start-up opens finds its files; the collection "treetests" written by python's
# struct (tree_records.py) with the trees it must decode to, and the framework's placeholder assets
# written by assetgen from game/packs/framework.json.
pondwick_test_bundles(TARGET game_framework_test_packs MANIFEST "${CMAKE_CURRENT_LIST_DIR}/../shell/packs.json")
find_program(LUMIO_PYTHON_FOR_TREES python3 REQUIRED)
set(framework_fixture_outputs)
foreach(dir IN LISTS FIXTURE_DIRS)
  add_custom_command(OUTPUT "${dir}/treetests.txt" "${dir}/framework.list"
                     COMMAND "${LUMIO_PYTHON_FOR_TREES}" "${CMAKE_CURRENT_LIST_DIR}/tree_records.py" "${dir}"
                     COMMAND assetgen --out "${dir}" --list "${dir}/framework.list" "${PROJECT_SOURCE_DIR}/game/packs/framework.json"
                     DEPENDS assetgen "${CMAKE_CURRENT_LIST_DIR}/tree_records.py" "${PROJECT_SOURCE_DIR}/game/packs/framework.json"
                     COMMENT "Writing the framework tests' animation records")
  list(APPEND framework_fixture_outputs "${dir}/treetests.txt" "${dir}/framework.list")
endforeach()
add_custom_target(game_framework_test_records ALL DEPENDS ${framework_fixture_outputs})
