# The movies of the player VM's movie-script tests, composed by lmvc from manifests with script
# sources; the suite finds each in the build tree by a definition MOVIE_<NAME>.
set(player_vm_movie_definitions)
set(player_vm_movie_sources)
foreach(source IN ITEMS TimelineMain Ball BindingsMain Thrower NotDisplay ShapeMain SpriteMain Spinner ScenesMain WorkerMain
                       FailingWorkerMain InitTrace)
  list(APPEND player_vm_movie_sources player/vm/movies/${source}.ls)
endforeach()
foreach(movie IN ITEMS timeline sprites scenes bindings shape_document damaged_block worker failing_worker level_child
                      debug_tag construction_order two_blocks)
  lumio_movie(player_vm_movie_${movie} OUTPUT player/vm/movies/${movie}.lmv
              MANIFEST "${CMAKE_CURRENT_SOURCE_DIR}/player/vm/movies/${movie}.json"
              DEPENDS ${player_vm_movie_sources})
  add_dependencies(player_vm_tests player_vm_movie_${movie}_movie)
  string(TOUPPER "${movie}" upper)
  list(APPEND player_vm_movie_definitions
       MOVIE_${upper}="$<PATH:RELATIVE_PATH,${player_vm_movie_${movie}_MOVIE_FILE},${PROJECT_BINARY_DIR}>")
endforeach()
target_compile_definitions(player_vm_tests PRIVATE ${player_vm_movie_definitions})
