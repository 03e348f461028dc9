# The images loader_pixels loads beside both forms of its movie, with the pixels independent decoders
# read from them (loader_pixels.txt), made at build time by oracle/make_loader_pixels.py with Pillow,
# ImageMagick, cjpeg and djpeg, JxrEncApp and JxrDecApp and the system's Python. (The including loop's
# variables are left alone.)
find_program(LUMIO_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(display_pixel_tables)
foreach(display_pixel_dir IN LISTS FIXTURE_DIRS)
  list(APPEND display_pixel_tables "${display_pixel_dir}/loader_pixels.txt")
endforeach()
add_custom_command(OUTPUT ${display_pixel_tables}
                   COMMAND "${LUMIO_SYSTEM_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/oracle/make_loader_pixels.py" ${FIXTURE_DIRS}
                   DEPENDS "${CMAKE_CURRENT_LIST_DIR}/oracle/make_loader_pixels.py"
                   COMMENT "Making the images of the loader's pixel test")
add_custom_target(player_display_loader_pixels ALL DEPENDS ${display_pixel_tables})
