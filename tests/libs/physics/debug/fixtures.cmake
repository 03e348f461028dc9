# The bitmap drawer tests' oracle (bitmap_oracle.c, cairo and the rasterisers' walks), a test-only
# program built beside both folders of movies, where bitmap_oracle.sh finds it.
pkg_check_modules(LUMIO_BITMAP_DEBUG_CAIRO REQUIRED IMPORTED_TARGET cairo)
add_executable(physics_bitmap_oracle "${CMAKE_CURRENT_LIST_DIR}/bitmap_oracle.c")
target_link_libraries(physics_bitmap_oracle PRIVATE PkgConfig::LUMIO_BITMAP_DEBUG_CAIRO m)
target_compile_options(physics_bitmap_oracle PRIVATE -Wall -Wextra -Werror)
foreach(bitmap_oracle_dir IN LISTS FIXTURE_DIRS)
  add_custom_command(TARGET physics_bitmap_oracle POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${bitmap_oracle_dir}"
                     COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:physics_bitmap_oracle>"
                             "${bitmap_oracle_dir}/bitmap_oracle")
endforeach()
