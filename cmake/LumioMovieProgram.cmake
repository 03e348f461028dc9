# Movie programs: the player with a movie's script blocks compiled ahead of time and linked in, beside
# the movie whose code tags carry the blocks' stubs. This is how a movie ships; `lumio --interpret`
# runs the same movie with whole blocks on the interpreter.
#
# lumio_movie_code(NAME SOURCES file.ls... [DEPS library...] [DEBUG])
#   The block NAME of the sources (lsc, compiled against the builtin, lsrun and API blocks as lmvc
#   compiles a movie's sources, so that the bytes and their digest are the movie's) and its C++
#   (lsaotc, typed against the API block, the engine block the player loads). DEPS names library
#   blocks (lumio_movie_library) the sources use: the block is compiled against them and the libraries
#   they use, in the order the player loads them (each library after its own), and typed against the
#   same blocks. A block that cannot be translated typed fails the build. DEBUG keeps source files and
#   lines in the block, as a manifest's code entry with "debug" does. The block's property
#   LUMIO_LIBRARIES lists its libraries in that order.
#
# lumio_movie_library(NAME SOURCES file.ls... [DEPS library...] [DEBUG])
#   A library block that movies link: the block and C++ of lumio_movie_code, and its compiled forms at
#   the test level (NAME_compiled_test) and at the level movies ship with (NAME_compiled), made once
#   and shared by every player that links the library (built only for those).
#
# lumio_movie_player(NAME BLOCKS name... [LINK library...] [SHIPPING])
#   The executable NAME: the player (shell/MovieProgramMain.cpp) with the compiled blocks linked in,
#   and the compiled libraries those blocks use, built at the test level, or with SHIPPING at the level
#   movies ship with. LINK: more libraries of the program (the extensions linked into it).
#
# lumio_movie_program(NAME SOURCES main.ls [more.ls...] [LIBRARIES library...] [MANIFEST movie.json]
#                     [OPTIONS lmvc-arg...] [LINK library...] [DEBUG] [SHIPPING])
#   Both, and NAME.lmv beside the executable with the stub of the block (lmvc --stubs): the one-frame
#   movie of the sources, or the manifest's movie, whose code entry compiles the same sources. The
#   sources use the LIBRARIES, whose stubs come first in the movie (lmvc --library) and whose compiled
#   blocks the player links. `NAME` alone plays it. DEBUG compiles the block with source files and
#   lines (the one-frame movie is composed with lmvc -g; a manifest's code entry must say "debug": true
#   itself). SHIPPING builds the player at the level movies ship with. LINK: as lumio_movie_player's.

# lumio_engine_resources(): the engine's resource folder (shell/resources: its interface texts) as
# "resources" in the current binary folder, where the executables made here find it beside them.
function(lumio_engine_resources)
  configure_file("${PROJECT_SOURCE_DIR}/shell/resources/ContentUIText.xml"
                 "${CMAKE_CURRENT_BINARY_DIR}/resources/ContentUIText.xml" COPYONLY)
endfunction()

# The libraries of the given library blocks and those blocks, in the order the player loads them
# (each library after the libraries it uses), into `out`.
function(lumio_library_closure out)
  set(closure)
  foreach(library IN LISTS ARGN)
    if(NOT TARGET ${library}_compiled)
      message(FATAL_ERROR "${library} is no library block (lumio_movie_library)")
    endif()
    get_property(used TARGET ${library}_block PROPERTY LUMIO_LIBRARIES)
    list(APPEND closure ${used} ${library})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set(${out} "${closure}" PARENT_SCOPE)
endfunction()

function(lumio_movie_code name)
  cmake_parse_arguments(ARG "DEBUG" "" "SOURCES;DEPS" ${ARGN})
  set(debug)
  if(ARG_DEBUG)
    set(debug DEBUG)
  endif()
  lumio_library_closure(libraries ${ARG_DEPS})
  lumio_script_block(${name} SOURCES ${ARG_SOURCES} DEPS builtin lsrun api ${libraries} ${debug})
  set_target_properties(${name}_block PROPERTIES LUMIO_LIBRARIES "${libraries}")
  get_target_property(block_file ${name}_block LUMIO_BLOCK_FILE)
  # The player loads the API block after the builtin block, then the libraries: the translation is
  # typed against them, in that order.
  set(dep_options)
  set(dep_inputs)
  foreach(dep IN ITEMS api ${libraries})
    get_target_property(dep_file ${dep}_block LUMIO_BLOCK_FILE)
    list(APPEND dep_options --dep "${dep_file}")
    list(APPEND dep_inputs ${dep}_block "${dep_file}")
  endforeach()
  lumio_aot_outputs(${name} outputs parts)
  list(GET outputs 0 out)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND lsaotc --block "${block_file}" --name ${name} --out "${out}" --parts ${parts} --require-typed ${dep_options}
    DEPENDS lsaotc ${name}_block "${block_file}" ${dep_inputs}
    COMMENT "Translating movie block ${name} to C++"
    VERBATIM)
  set_target_properties(${name}_block PROPERTIES LUMIO_AOT_SOURCE "${outputs}")
endfunction()

function(lumio_movie_library name)
  lumio_movie_code(${name} ${ARGN})
  get_property(libraries TARGET ${name}_block PROPERTY LUMIO_LIBRARIES)
  foreach(suffix IN ITEMS _compiled_test _compiled)
    set(level)
    if(suffix STREQUAL "_compiled_test")
      set(level TEST)
    endif()
    set(used)
    foreach(library IN LISTS libraries)
      list(APPEND used ${library}${suffix})
    endforeach()
    lumio_compiled_library(${name}${suffix} BLOCKS ${name} DEPS ${used} ${level})
    set_target_properties(${name}${suffix} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endforeach()
endfunction()

function(lumio_movie_player name)
  cmake_parse_arguments(ARG "SHIPPING" "" "BLOCKS;LINK" ${ARGN})
  lumio_compiled_level(${ARG_SHIPPING} level library_suffix)
  lumio_compiled_library(${name}_blocks BLOCKS ${ARG_BLOCKS} ${level})
  set(libraries)
  foreach(block IN LISTS ARG_BLOCKS)
    get_property(used TARGET ${block}_block PROPERTY LUMIO_LIBRARIES)
    list(APPEND libraries ${used})
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  set(declarations "")
  set(entries "")
  set(library_targets)
  foreach(block IN LISTS libraries ARG_BLOCKS)
    string(APPEND declarations "const CompiledBlock& compiledBlock_${block}();\n")
    string(APPEND entries "    &vexcore::aot::compiledBlock_${block},\n")
  endforeach()
  foreach(library IN LISTS libraries)
    list(APPEND library_targets ${library}${library_suffix})
  endforeach()
  set(table "${CMAKE_CURRENT_BINARY_DIR}/${name}_linked_blocks.cpp")
  set(text "// Generated by lumio_movie_player. Do not edit.\n\n#include \"shell/LinkedMovieProgram.h\"\n\n")
  string(APPEND text "namespace vexcore::aot {\n${declarations}}  // namespace vexcore::aot\n\nnamespace lumio {\n\n")
  string(APPEND text "namespace {\nconst CompiledBlockGetter kBlocks[] = {\n${entries}};\n}  // namespace\n\n")
  string(APPEND text "const LinkedMovieProgram kLinkedMovieProgram{kBlocks, sizeof kBlocks / sizeof kBlocks[0]};\n\n")
  string(APPEND text "}  // namespace lumio\n")
  file(CONFIGURE OUTPUT "${table}" CONTENT "${text}" @ONLY)
  add_executable(${name} "${PROJECT_SOURCE_DIR}/shell/MovieProgramMain.cpp" "${table}")
  target_link_libraries(${name} PRIVATE shell_launcher ${name}_blocks ${library_targets} ${ARG_LINK})
  lumio_warnings(${name})
  lumio_engine_resources()
endfunction()

function(lumio_movie_program name)
  cmake_parse_arguments(ARG "DEBUG;SHIPPING" "MANIFEST" "SOURCES;LIBRARIES;OPTIONS;LINK" ${ARGN})
  set(debug)
  set(debug_option)
  if(ARG_DEBUG)
    set(debug DEBUG)
    set(debug_option -g)
  endif()
  set(shipping)
  if(ARG_SHIPPING)
    set(shipping SHIPPING)
  endif()
  # lmvc compiles the main file last, as the block's entry script: the compiled block must be that
  # same block, or the movie's stub names a block the program does not have.
  set(code_sources ${ARG_SOURCES})
  if(NOT ARG_MANIFEST)
    list(POP_FRONT code_sources main)
    list(APPEND code_sources "${main}")
  endif()
  lumio_movie_code(${name}_code SOURCES ${code_sources} DEPS ${ARG_LIBRARIES} ${debug})
  lumio_movie_player(${name} BLOCKS ${name}_code ${shipping} LINK ${ARG_LINK})
  if(ARG_MANIFEST)
    set(movie_input MANIFEST "${ARG_MANIFEST}" DEPENDS ${ARG_SOURCES})
    set(debug_option)
  else()
    set(movie_input SOURCES ${ARG_SOURCES})
  endif()
  lumio_movie(${name} OUTPUT "${name}.lmv" ${movie_input} LIBRARIES ${ARG_LIBRARIES}
              OPTIONS --stubs ${debug_option} ${ARG_OPTIONS})
  add_dependencies(${name} ${name}_movie)
endfunction()
