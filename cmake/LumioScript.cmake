# Script blocks: script sources compiled by the host compiler `lsc` at build time.
#
# lumio_script_block(NAME
#                    SOURCES file.ls...      compiled in this order; each file is one script,
#                                            the last one is the block's entry script
#                    [MANIFEST file]         fixes the order (and so the ids) of the listed classes
#                    [DEPS block...]         blocks whose declarations the sources use (their NAMEs)
#                    [PRIVATE_NAMESPACES file=uri...]  the URI of a source file's private namespace
#                    [DEBUG])                writes file and line records into the code
#
# The block is compiled against its DEPS alone (lsc --no-default-blocks), so the build graph names
# every block it reads. Makes ${CMAKE_CURRENT_BINARY_DIR}/NAME.abc and the target NAME_block that
# builds it. The target's property LUMIO_BLOCK_FILE holds the block's path, and NAME_BLOCK_FILE is
# set in the caller's scope too. Every later step of a block (native glue, translated C++, object
# code) hangs off the same target and reads the same properties; lumio_script_glue below adds
# the native glue.

define_property(TARGET PROPERTY LUMIO_BLOCK_FILE
  BRIEF_DOCS "The compiled bytecode block of a script block target"
  FULL_DOCS "Absolute path of the .abc file that a lumio_script_block target produces.")
define_property(TARGET PROPERTY LUMIO_BLOCK_SOURCE_BYTES
  BRIEF_DOCS "The size of a script block's sources"
  FULL_DOCS "Bytes of script source a lumio_script_block target compiles, when CMake last ran.")

function(lumio_script_block name)
  cmake_parse_arguments(ARG "DEBUG" "MANIFEST" "SOURCES;DEPS;PRIVATE_NAMESPACES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lumio_script_block(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "lumio_script_block(${name}): no SOURCES")
  endif()
  if(NOT TARGET lsc)
    message(FATAL_ERROR "lumio_script_block(${name}): the lsc tool must be added first")
  endif()

  set(block_file "${CMAKE_CURRENT_BINARY_DIR}/${name}.abc")
  set(sources)
  set(source_bytes 0)
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    list(APPEND sources "${source}")
    # A source the build writes counts once it exists, from the configuration after its first build.
    if(EXISTS "${source}")
      file(SIZE "${source}" bytes)
      math(EXPR source_bytes "${source_bytes} + ${bytes}")
    endif()
  endforeach()

  set(options --no-default-blocks)
  set(inputs ${sources})
  if(ARG_DEBUG)
    list(APPEND options -g)
  endif()
  foreach(private IN LISTS ARG_PRIVATE_NAMESPACES)
    list(APPEND options --private-namespace "${private}")
  endforeach()
  if(ARG_MANIFEST)
    set(manifest "${ARG_MANIFEST}")
    cmake_path(ABSOLUTE_PATH manifest BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    list(APPEND options --manifest "${manifest}")
    list(APPEND inputs "${manifest}")
  endif()
  set(dep_targets)
  foreach(dep IN LISTS ARG_DEPS)
    if(NOT TARGET ${dep}_block)
      message(FATAL_ERROR "lumio_script_block(${name}): no script block named ${dep}")
    endif()
    get_target_property(dep_file ${dep}_block LUMIO_BLOCK_FILE)
    list(APPEND options -L "${dep_file}")
    list(APPEND inputs "${dep_file}")
    list(APPEND dep_targets ${dep}_block)
  endforeach()

  # Compile the sources into the block; a failed compile leaves no stale block behind.
  add_custom_command(
    OUTPUT "${block_file}"
    COMMAND "${CMAKE_COMMAND}" -E remove -f "${block_file}"
    COMMAND lsc -o "${block_file}" ${options} ${sources}
    DEPENDS ${inputs} lsc ${dep_targets}
    COMMENT "Compiling script block ${name}"
    VERBATIM)
  add_custom_target(${name}_block ALL DEPENDS "${block_file}")
  set_target_properties(${name}_block PROPERTIES LUMIO_BLOCK_FILE "${block_file}"
                        LUMIO_BLOCK_SOURCE_BYTES ${source_bytes})
  set(${name}_BLOCK_FILE "${block_file}" PARENT_SCOPE)
endfunction()

function(_lumio_default_blocks_for command)
  get_target_property(command_dir ${command} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT command_dir)
    get_target_property(command_dir ${command} BINARY_DIR)
  endif()
  set(relative_paths)
  foreach(name IN LISTS ARGN)
    if(NOT TARGET ${name}_block)
      message(FATAL_ERROR "lumio_lsc_default_blocks: no script block named ${name}")
    endif()
    get_target_property(block_file ${name}_block LUMIO_BLOCK_FILE)
    cmake_path(RELATIVE_PATH block_file BASE_DIRECTORY "${command_dir}" OUTPUT_VARIABLE relative)
    if(relative MATCHES ":")
      message(FATAL_ERROR "lumio_lsc_default_blocks: the path ${relative} of block ${name} holds a ':'")
    endif()
    list(APPEND relative_paths "${relative}")
  endforeach()
  list(JOIN relative_paths ":" joined)
  target_compile_definitions(${command} PRIVATE "LSC_DEFAULT_BLOCKS=\"${joined}\"")
endfunction()

# lumio_lsc_default_blocks(NAME...)
#
# The blocks of lumio_script_block(NAME...) that lsc compiles against when it is run without
# --no-default-blocks, in this order: their paths relative to lsc's folder are built into lsc, so
# `lsc -o x.abc x.ls` in the build tree finds them. lsc does not depend on them (lsc builds them);
# a block not built yet is left out when lsc runs.
function(lumio_lsc_default_blocks)
  # lmvc compiles movie scripts against the same blocks, found the same way beside it.
  foreach(command IN ITEMS lsc lmvc)
    if(TARGET ${command})
      _lumio_default_blocks_for(${command} ${ARGN})
    endif()
  endforeach()
endfunction()

# lumio_script_glue(NAME
#                   [HANDLER_DIRS dir...]   folders (relative to the project root) whose .cpp files
#                                           may define the block's native handlers and whose .h
#                                           files may define its native classes
#                   [DEPS lib...])          libraries that define those handlers
#
# Runs lsgluegen on the block of lumio_script_block(NAME): makes NAME_glue.h (handler prototypes),
# NAME_glue.cpp (argument thunks, native method and class tables, the embedded block and its
# descriptor `vexcore::glue::NAMEGlue()`), NAME_classids.h, NAME_constants.h (the constants the
# block's classes declare, `vexcore::NAME_constants`) and NAME_glue_places.txt (where each handler
# is defined, for the layout check) in ${CMAKE_CURRENT_BINARY_DIR}, the
# target NAME_glue_sources that generates them, and the static library NAME_glue (its users see
# the generated headers). A native whose handler is not defined in the scanned files is bound to an
# entry that throws the not-implemented error, so the block loads while natives are missing.
function(lumio_script_glue name)
  cmake_parse_arguments(ARG "" "" "HANDLER_DIRS;DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lumio_script_glue(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${name}_block)
    message(FATAL_ERROR "lumio_script_glue(${name}): no script block named ${name}")
  endif()
  if(NOT TARGET lsgluegen OR NOT TARGET lsglue_runtime)
    message(FATAL_ERROR "lumio_script_glue(${name}): the lsgluegen tool must be added first")
  endif()
  get_target_property(block_file ${name}_block LUMIO_BLOCK_FILE)

  set(sources)
  foreach(dir IN LISTS ARG_HANDLER_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  list(SORT sources)

  # The scanned files go through a list file (written only when it changes); the command reruns
  # when any of them changes and rewrites only outputs whose text changed.
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}")
  set(list_file "${out_dir}/${name}_glue_sources.txt")
  list(JOIN sources "\n" list_text)
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${list_text}\n" @ONLY)
  set(outputs "${out_dir}/${name}_glue.h" "${out_dir}/${name}_glue.cpp" "${out_dir}/${name}_classids.h"
              "${out_dir}/${name}_constants.h" "${out_dir}/${name}_glue_places.txt")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND lsgluegen --block "${block_file}" --name ${name} --out-dir "${out_dir}"
            --include-root "${PROJECT_SOURCE_DIR}" --sources-list "${list_file}"
            --places "${out_dir}/${name}_glue_places.txt"
    DEPENDS lsgluegen ${name}_block "${block_file}" "${list_file}" ${sources}
    COMMENT "Generating the native glue of script block ${name}"
    VERBATIM)
  add_custom_target(${name}_glue_sources DEPENDS ${outputs})

  add_library(${name}_glue STATIC "${out_dir}/${name}_glue.cpp")
  add_dependencies(${name}_glue ${name}_glue_sources)
  target_include_directories(${name}_glue PUBLIC "${out_dir}")
  target_link_libraries(${name}_glue PUBLIC lsglue_runtime ${ARG_DEPS})
  lumio_warnings(${name}_glue)
endfunction()
