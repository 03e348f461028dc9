# The text tests' bitmap font (testfont.png with testfont.xml and testfont_nospace.xml), beside both
# folders of movies, drawn at build time by make_test_font.py with Pillow and the system's Python.
# (The including loop's variables are left alone.)
find_program(LUMIO_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(scenegraph_test_font_files)
foreach(scenegraph_test_font_dir IN LISTS FIXTURE_DIRS)
  list(APPEND scenegraph_test_font_files "${scenegraph_test_font_dir}/testfont.png"
       "${scenegraph_test_font_dir}/testfont.xml" "${scenegraph_test_font_dir}/testfont_nospace.xml")
endforeach()
add_custom_command(OUTPUT ${scenegraph_test_font_files}
                   COMMAND "${LUMIO_SYSTEM_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/make_test_font.py" ${FIXTURE_DIRS}
                   DEPENDS "${CMAKE_CURRENT_LIST_DIR}/make_test_font.py"
                   COMMENT "Drawing the scene graph text tests' bitmap font")
add_custom_target(scenegraph_text_font ALL DEPENDS ${scenegraph_test_font_files})
