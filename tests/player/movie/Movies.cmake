# The movie loader's fixtures: one manifest composed plain, with zlib and with LZMA by lmvc, and the
# plain movie recompressed by Python's own zlib and lzma. The suite finds them in the build tree by the
# definitions set here.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(movie_fixture "${CMAKE_CURRENT_SOURCE_DIR}/player/movie/fixtures/dictionary.json")
set(movie_fixture_definitions)
foreach(method IN ITEMS none zlib lzma)
  lumio_movie(movie_load_${method} OUTPUT player/movie/dictionary_${method}.lmv
              MANIFEST "${movie_fixture}" OPTIONS --compress ${method})
  add_dependencies(player_movie_tests movie_load_${method}_movie)
  string(TOUPPER "${method}" upper)
  list(APPEND movie_fixture_definitions
       MOVIE_LMVC_${upper}="$<PATH:RELATIVE_PATH,${movie_load_${method}_MOVIE_FILE},${PROJECT_BINARY_DIR}>")
endforeach()
foreach(method IN ITEMS zlib lzma)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/player/movie/dictionary_python_${method}.lmv")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND Python3::Interpreter "${CMAKE_CURRENT_SOURCE_DIR}/player/movie/oracle/recompress.py"
            ${method} "${movie_load_none_MOVIE_FILE}" "${output}"
    DEPENDS movie_load_none_movie "${movie_load_none_MOVIE_FILE}"
            "${CMAKE_CURRENT_SOURCE_DIR}/player/movie/oracle/recompress.py"
    COMMENT "Recompressing the movie loader's fixture with Python's ${method}"
    VERBATIM)
  add_custom_target(movie_load_python_${method} DEPENDS "${output}")
  add_dependencies(player_movie_tests movie_load_python_${method})
  string(TOUPPER "${method}" upper)
  list(APPEND movie_fixture_definitions
       MOVIE_PYTHON_${upper}="$<PATH:RELATIVE_PATH,${output},${PROJECT_BINARY_DIR}>")
endforeach()
target_compile_definitions(player_movie_tests PRIVATE ${movie_fixture_definitions}
  MOVIE_FIXTURE_MANIFEST="$<PATH:RELATIVE_PATH,${movie_fixture},${PROJECT_BINARY_DIR}>"
  LMVC_COMMAND="$<PATH:RELATIVE_PATH,$<TARGET_FILE:lmvc>,${PROJECT_BINARY_DIR}>")
add_dependencies(player_movie_tests lmvc)
# The shape and font fixtures: composed by lmvc, read back by the shape-record and font-tag tests.
set(font_fixture "${CMAKE_CURRENT_SOURCE_DIR}/player/movie/fixtures/fonts.json")
lumio_movie(movie_fonts OUTPUT player/movie/fonts.lmv MANIFEST "${font_fixture}")
set(morph_fixture "${CMAKE_CURRENT_SOURCE_DIR}/player/movie/fixtures/morphs.json")
lumio_movie(movie_morphs OUTPUT player/movie/morphs.lmv MANIFEST "${morph_fixture}")
# Shapes (bitmap fills among them) and a morph shape whose drawing data the CPU rasteriser paints beside cairo.
set(drawing_fixture "${CMAKE_CURRENT_SOURCE_DIR}/player/movie/fixtures/drawing.json")
lumio_movie(movie_drawing OUTPUT player/movie/drawing.lmv MANIFEST "${drawing_fixture}"
            DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/render/bitmap/fixtures/png_rgb8.png")
set(sound_fixture "${CMAKE_CURRENT_SOURCE_DIR}/player/movie/fixtures/sounds.json")
lumio_movie(movie_sounds OUTPUT player/movie/sounds.lmv MANIFEST "${sound_fixture}"
            DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/player/movie/fixtures/tone.wav")
set(button_fixture "${CMAKE_CURRENT_SOURCE_DIR}/player/movie/fixtures/buttons.json")
lumio_movie(movie_buttons OUTPUT player/movie/buttons.lmv MANIFEST "${button_fixture}"
            DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/player/movie/fixtures/tone.wav")
# Two legacy movies that import a library's characters, and the library.
foreach(name IN ITEMS import_library import_v9 import_v8 import_v7)
  lumio_movie(movie_${name} OUTPUT player/movie/${name}.lmv
              MANIFEST "${CMAKE_CURRENT_SOURCE_DIR}/player/movie/fixtures/${name}.json")
  add_dependencies(player_movie_tests movie_${name}_movie)
endforeach()
add_dependencies(player_movie_tests movie_fonts_movie movie_morphs_movie movie_sounds_movie movie_drawing_movie movie_buttons_movie)
find_package(Freetype REQUIRED)
target_link_libraries(player_movie_tests PRIVATE Freetype::Freetype)
target_compile_definitions(player_movie_tests PRIVATE
  MOVIE_FONTS="$<PATH:RELATIVE_PATH,${movie_fonts_MOVIE_FILE},${PROJECT_BINARY_DIR}>"
  MOVIE_MORPHS="$<PATH:RELATIVE_PATH,${movie_morphs_MOVIE_FILE},${PROJECT_BINARY_DIR}>"
  MOVIE_DRAWING="$<PATH:RELATIVE_PATH,${movie_drawing_MOVIE_FILE},${PROJECT_BINARY_DIR}>"
  DRAWING_BITMAP="${CMAKE_CURRENT_SOURCE_DIR}/render/bitmap/fixtures/png_rgb8.png"
  MOVIE_SOUNDS="$<PATH:RELATIVE_PATH,${movie_sounds_MOVIE_FILE},${PROJECT_BINARY_DIR}>"
  MOVIE_BUTTONS="$<PATH:RELATIVE_PATH,${movie_buttons_MOVIE_FILE},${PROJECT_BINARY_DIR}>"
  MOVIE_IMPORT_LIBRARY="$<PATH:RELATIVE_PATH,${movie_import_library_MOVIE_FILE},${PROJECT_BINARY_DIR}>"
  MOVIE_IMPORT_V9="$<PATH:RELATIVE_PATH,${movie_import_v9_MOVIE_FILE},${PROJECT_BINARY_DIR}>"
  MOVIE_IMPORT_V8="$<PATH:RELATIVE_PATH,${movie_import_v8_MOVIE_FILE},${PROJECT_BINARY_DIR}>"
  MOVIE_IMPORT_V7="$<PATH:RELATIVE_PATH,${movie_import_v7_MOVIE_FILE},${PROJECT_BINARY_DIR}>")
# The sound-load tests read MPEG frames through the reader the player installs.
target_link_libraries(player_movie_tests PRIVATE media_sound)
# The GPU render walk's tests draw the drawing fixture's shapes, and bitmaps, beside the software walk.
if(TARGET display_render_gpu_tests)
  set(walk_bitmaps_dir "${CMAKE_CURRENT_SOURCE_DIR}/display/render/gpu/fixtures")
  lumio_movie(movie_walk_bitmaps OUTPUT display/render/gpu/walk_bitmaps.lmv
              MANIFEST "${walk_bitmaps_dir}/walk_bitmaps.json"
              DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/render/bitmap/fixtures/png_rgb8.png"
                      "${CMAKE_CURRENT_SOURCE_DIR}/render/bitmap/fixtures/png_rgba8.png")
  # A static text in a font embedded whole (an OpenType CFF file), over a shape.
  lumio_movie(movie_walk_outline_font OUTPUT display/render/gpu/walk_outline_font.lmv
              MANIFEST "${walk_bitmaps_dir}/walk_outline_font.json")
  add_dependencies(display_render_gpu_tests movie_drawing_movie movie_walk_bitmaps_movie movie_walk_outline_font_movie)
  target_compile_definitions(display_render_gpu_tests PRIVATE
    MOVIE_DRAWING="$<PATH:RELATIVE_PATH,${movie_drawing_MOVIE_FILE},${PROJECT_BINARY_DIR}>"
    MOVIE_WALK_BITMAPS="$<PATH:RELATIVE_PATH,${movie_walk_bitmaps_MOVIE_FILE},${PROJECT_BINARY_DIR}>"
    MOVIE_WALK_OUTLINE_FONT="$<PATH:RELATIVE_PATH,${movie_walk_outline_font_MOVIE_FILE},${PROJECT_BINARY_DIR}>")
endif()
