# The MP3 files the sound tests load by URL beside their movies (the same files the manifests embed).
foreach(dir IN LISTS FIXTURE_DIRS)
  file(MAKE_DIRECTORY "${dir}")
  foreach(file IN ITEMS chord.mp3 tagged.mp3)
    file(COPY_FILE "${PROJECT_SOURCE_DIR}/tests/player/sound/${file}" "${dir}/${file}")
  endforeach()
endforeach()
