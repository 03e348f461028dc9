# A physics benchmark: NAME_bench.ls compiled with the physics library at the shipping level on lsrun's
# host (real clock), and its C++ twin running the same work on the peer engines (benchmark-only).
#   lumio_physics_bench(NAME TWIN SOURCE [LINK libraries...] [INCLUDES folders...])
function(lumio_physics_bench name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TWIN" "LINK;INCLUDES")
  lumio_script_program(physics_${name}_bench SOURCES ${name}_bench.ls LIBRARIES physics SHIPPING)
  add_executable(physics_${name}_twin ${arg_TWIN})
  target_compile_options(physics_${name}_twin PRIVATE -O2)
  target_link_libraries(physics_${name}_twin PRIVATE ${arg_LINK})
  target_include_directories(physics_${name}_twin PRIVATE "${PROJECT_SOURCE_DIR}" ${arg_INCLUDES})
  lumio_warnings(physics_${name}_twin)
endfunction()
