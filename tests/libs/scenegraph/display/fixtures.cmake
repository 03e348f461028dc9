# The image tests' atlas (atlas.png and atlas.xml) and its sprites unpacked, beside both folders of
# movies, drawn at build time by make_atlas.py with Pillow and the system's Python. (The including
# loop's variables are left alone.)
find_program(LUMIO_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(scenegraph_atlas_files)
foreach(scenegraph_atlas_dir IN LISTS FIXTURE_DIRS)
  list(APPEND scenegraph_atlas_files "${scenegraph_atlas_dir}/atlas.png" "${scenegraph_atlas_dir}/atlas.xml")
endforeach()
add_custom_command(OUTPUT ${scenegraph_atlas_files}
                   COMMAND "${LUMIO_SYSTEM_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/make_atlas.py" ${FIXTURE_DIRS}
                   DEPENDS "${CMAKE_CURRENT_LIST_DIR}/make_atlas.py"
                   COMMENT "Drawing the scene graph image tests' atlas")
add_custom_target(scenegraph_display_atlas ALL DEPENDS ${scenegraph_atlas_files})
