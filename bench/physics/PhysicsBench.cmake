# A physics benchmark: NAME_bench.ls compiled with the physics library at the shipping level on lsrun's
# host (real clock), and its C++ twin running the same work on the peer engines (benchmark-only).
# PILES: the script builds piles of boxes, and gets the row heights of the step's oracle scenes
# (sunkRowY.ls: rows sunk into one another by the slop).
#   lumio_physics_bench(NAME TWIN SOURCE [PILES] [LINK libraries...] [INCLUDES folders...])
set(LUMIO_PHYSICS_PILE_ROWS "${PROJECT_SOURCE_DIR}/tests/libs/physics/oracle/sunkRowY.ls")
function(lumio_physics_bench name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PILES" "TWIN" "LINK;INCLUDES")
  # The program runs its last source.
  set(sources ${name}_bench.ls)
  if(arg_PILES)
    list(PREPEND sources "${LUMIO_PHYSICS_PILE_ROWS}")
  endif()
  lumio_script_program(physics_${name}_bench SOURCES ${sources} LIBRARIES physics SHIPPING)
  add_executable(physics_${name}_twin ${arg_TWIN})
  target_compile_options(physics_${name}_twin PRIVATE -O2)
  target_link_libraries(physics_${name}_twin PRIVATE ${arg_LINK})
  target_include_directories(physics_${name}_twin PRIVATE "${PROJECT_SOURCE_DIR}" ${arg_INCLUDES})
  lumio_warnings(physics_${name}_twin)
endfunction()
