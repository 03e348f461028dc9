# The images the movie tests load by URL beside their movies: the render tests' JPEG, GIF and JPEG XR
# fixtures and a ZUD texture of the Stage3D tests. (The including loop's variables are left alone.)
foreach(movie_fixture_dir IN LISTS FIXTURE_DIRS)
  file(MAKE_DIRECTORY "${movie_fixture_dir}")
  foreach(movie_fixture IN ITEMS render/bitmap/fixtures/jpeg_420.jpg render/bitmap/fixtures/gif_offset.gif
                        render/bitmap/fixtures/jxr_bgr24.jxr api/display3D/fixtures/zud_alpha.zud)
    cmake_path(GET movie_fixture FILENAME movie_fixture_name)
    file(COPY_FILE "${PROJECT_SOURCE_DIR}/tests/${movie_fixture}" "${movie_fixture_dir}/${movie_fixture_name}")
  endforeach()
endforeach()
