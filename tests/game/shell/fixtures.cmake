# The shell tests' movie folders are bundles like the game's: its descriptor, and small packs of the
# scenes the tests open (written by assetgen from packs.json), so every load of a scene finds its files.
set(shell_pack_lists)
foreach(dir IN LISTS FIXTURE_DIRS)
  configure_file("${PROJECT_SOURCE_DIR}/game/movie/application.xml" "${dir}/META-INF/Nimbra/application.xml" COPYONLY)
  add_custom_command(OUTPUT "${dir}/packs.list"
                     COMMAND assetgen --out "${dir}" --list "${dir}/packs.list" "${CMAKE_CURRENT_LIST_DIR}/packs.json"
                     DEPENDS assetgen "${CMAKE_CURRENT_LIST_DIR}/packs.json"
                     COMMENT "Writing the shell tests' packs")
  list(APPEND shell_pack_lists "${dir}/packs.list")
endforeach()
add_custom_target(game_shell_test_packs ALL DEPENDS ${shell_pack_lists})
