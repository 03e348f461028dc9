# The image the inline-image tests load beside their movies (20 x 10 pixels of 0x3366CC, made by
# ImageMagick: convert -size 20x10 xc:'#3366CC' PNG32:inline_image.png).
foreach(dir IN LISTS FIXTURE_DIRS)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/inline_image.png" "${dir}/inline_image.png")
endforeach()
