# The files the URL loading tests read beside their movies: a text, query variables, an
# empty file, a file of exactly one read block (65,536 bytes, read at once) and one of a byte more (read
# on the reader thread), and a PNG of libpng's test set.
string(REPEAT "0123456789abcdef" 4096 url_fixture_block)
foreach(dir IN LISTS FIXTURE_DIRS)
  file(WRITE "${dir}/text.txt" "hello, world\nsecond line\n")
  file(WRITE "${dir}/vars.txt" "name=Lumio&count=3&list=a&list=b&phrase=a+b%21")
  file(WRITE "${dir}/empty.txt" "")
  file(WRITE "${dir}/block.bin" "${url_fixture_block}")
  file(WRITE "${dir}/block_and_one.bin" "${url_fixture_block}!")
  file(COPY_FILE "${PROJECT_SOURCE_DIR}/tests/render/bitmap/fixtures/png_grey8.png" "${dir}/image.png")
endforeach()

# A movie without code that the level tests load into a level, beside both forms of the movies.
lumio_movie(player_net_level_child OUTPUT player/net/level_child.lmv
            MANIFEST "${PROJECT_SOURCE_DIR}/tests/player/vm/movies/level_child.json")
lumio_movie(player_net_level_child_stubs OUTPUT player/net/stubs/level_child.lmv
            MANIFEST "${PROJECT_SOURCE_DIR}/tests/player/vm/movies/level_child.json")

# The sandbox matrix: its table, read by sandbox_matrix beside its movie, and the probe built to use the
# network (the probe's own movie, sandbox_matrix_probe.lmv, is its test's), in both forms.
foreach(dir IN LISTS FIXTURE_DIRS)
  configure_file("${CMAKE_CURRENT_LIST_DIR}/sandbox_matrix.table" "${dir}/sandbox_matrix.table" COPYONLY)
endforeach()
lumio_movie(player_net_sandbox_matrix_probe_network OUTPUT player/net/sandbox_matrix_probe_network.lmv
            MANIFEST "${CMAKE_CURRENT_LIST_DIR}/sandbox_matrix_probe_network.json"
            DEPENDS "${CMAKE_CURRENT_LIST_DIR}/sandbox_matrix_probe.ls")
lumio_movie(player_net_sandbox_matrix_probe_network_stubs OUTPUT player/net/stubs/sandbox_matrix_probe_network.lmv
            MANIFEST "${CMAKE_CURRENT_LIST_DIR}/sandbox_matrix_probe_network.json"
            DEPENDS "${CMAKE_CURRENT_LIST_DIR}/sandbox_matrix_probe.ls" OPTIONS --stubs)
