# Movies built at build time by lmvc (tools/lmvc).
#
# lumio_movie(NAME
#             OUTPUT file.lmv                  the movie, relative to the current binary folder
#             SOURCES main.ls [more.ls...]     script sources: the one-frame movie of their main file
#             | MANIFEST movie.json            or a manifest (README, "Movie composer")
#             [DEPS block...]                  script blocks of lumio_script_block given with -L
#             [LIBRARIES library...]           library blocks (lumio_movie_library) the movie links:
#                                              the libraries they use and they, in load order, each
#                                              given with --library (their code tags come first)
#             [DEPENDS file...]                further inputs a manifest names (images, sounds, fonts)
#             [OPTIONS arg...])                further lmvc options (--size, --fps, --compress, --stubs, -g)
#
# Makes the target NAME_movie and sets the property LUMIO_MOVIE_FILE on it (and NAME_MOVIE_FILE in
# the caller's scope) to the movie's absolute path. Sources are compiled against the engine's
# blocks, which the movie therefore depends on.
function(lumio_movie name)
  cmake_parse_arguments(ARG "" "OUTPUT;MANIFEST" "SOURCES;DEPS;LIBRARIES;DEPENDS;OPTIONS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_OUTPUT)
    message(FATAL_ERROR "lumio_movie(${name}): needs OUTPUT and SOURCES or MANIFEST (${ARG_UNPARSED_ARGUMENTS})")
  endif()
  if((ARG_SOURCES AND ARG_MANIFEST) OR (NOT ARG_SOURCES AND NOT ARG_MANIFEST))
    message(FATAL_ERROR "lumio_movie(${name}): give SOURCES or MANIFEST, not both")
  endif()
  cmake_path(ABSOLUTE_PATH ARG_OUTPUT BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" OUTPUT_VARIABLE output)
  set(inputs)
  set(arguments ${ARG_OPTIONS})
  foreach(dep IN LISTS ARG_DEPS)
    get_target_property(dep_file ${dep}_block LUMIO_BLOCK_FILE)
    list(APPEND arguments -L "${dep_file}")
    list(APPEND inputs ${dep}_block "${dep_file}")
  endforeach()
  lumio_library_closure(libraries ${ARG_LIBRARIES})
  foreach(library IN LISTS libraries)
    get_target_property(library_file ${library}_block LUMIO_BLOCK_FILE)
    list(APPEND arguments --library "${library_file}")
    list(APPEND inputs ${library}_block "${library_file}")
  endforeach()
  if(ARG_MANIFEST)
    cmake_path(ABSOLUTE_PATH ARG_MANIFEST BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE manifest)
    list(APPEND arguments --manifest "${manifest}")
    list(APPEND inputs "${manifest}")
    # The files the manifest embeds ("file": "PATH", beside the manifest): a changed one composes the
    # movie again. Files made during the build have their own rules and are left to them, and so is a
    # manifest the build makes (it does not exist yet when CMake configures a fresh build folder).
    set(manifest_text "")
    if(EXISTS "${manifest}")
      file(READ "${manifest}" manifest_text)
    endif()
    string(REGEX MATCHALL "\"file\": *\"[^\"]+\"" embedded "${manifest_text}")
    cmake_path(GET manifest PARENT_PATH manifest_dir)
    foreach(entry IN LISTS embedded)
      string(REGEX REPLACE "^\"file\": *\"([^\"]+)\"$" "\\1" embedded_file "${entry}")
      cmake_path(ABSOLUTE_PATH embedded_file BASE_DIRECTORY "${manifest_dir}" NORMALIZE)
      if(EXISTS "${embedded_file}")
        list(APPEND inputs "${embedded_file}")
      endif()
    endforeach()
  else()
    foreach(source IN LISTS ARG_SOURCES)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE source_path)
      list(APPEND arguments "${source_path}")
      list(APPEND inputs "${source_path}")
    endforeach()
  endif()
  foreach(file IN LISTS ARG_DEPENDS)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE file_path)
    list(APPEND inputs "${file_path}")
  endforeach()
  foreach(engine_block IN ITEMS builtin lsrun api)
    if(TARGET ${engine_block}_block)
      list(APPEND inputs ${engine_block}_block)
    endif()
  endforeach()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND lmvc -o "${output}" ${arguments}
    DEPENDS lmvc ${inputs}
    COMMENT "Composing movie ${name}"
    VERBATIM)
  add_custom_target(${name}_movie ALL DEPENDS "${output}")
  set_target_properties(${name}_movie PROPERTIES LUMIO_MOVIE_FILE "${output}")
  set(${name}_MOVIE_FILE "${output}" PARENT_SCOPE)
endfunction()
