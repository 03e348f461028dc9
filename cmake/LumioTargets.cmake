# Shared target settings: warnings as errors for our own code, optional sanitizers,
# and the helpers that every area's CMakeLists uses.

# A sanitized program links most of the engine, and every check site of UBSan keeps a record of
# its source position and types in writable data: a player test program took 0.5 GB, and the tree
# outgrew the disk. Objects carry line tables only (-g1), enough for a report's symbolised frames,
# compressed at the link; programs are linked at fixed addresses (-no-pie), so the pointers in
# those records are written by the linker instead of being relocated at start from a table as
# large as the records (a player test program 521 MB as a position-independent program, 324 MB).
if(LUMIO_SANITIZE)
  string(REPLACE ";" "," _lumio_sanitizers "${LUMIO_SANITIZE}")
  add_compile_options(-fsanitize=${_lumio_sanitizers} -fno-omit-frame-pointer -g1)
  if(LUMIO_SANITIZE_LEAVE_OUT)
    string(REPLACE ";" "," _lumio_left_out "${LUMIO_SANITIZE_LEAVE_OUT}")
    add_compile_options(-fno-sanitize=${_lumio_left_out})
  endif()
  add_link_options(-fsanitize=${_lumio_sanitizers} -Wl,--compress-debug-sections=zlib
                   $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# GCC collects its own heap while it compiles, at first once it passes a few megabytes: a tenth of
# a compile's time. It is left to grow to a gigabyte first, which takes a large translation unit
# about half again the memory and changes nothing in the objects it writes.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_C_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-expand=100 --param=ggc-min-heapsize=1048576)
endif()

function(lumio_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# The standard headers our libraries' sources include most, precompiled once into an image that every
# library translation unit loads (lumio_library_pch, reused by each library). Only headers from
# outside the project go here: a change to one of ours must not rebuild everything, and each source
# still names what it includes. Headers few libraries use (<filesystem>, the streams, <thread>) stay
# out: every compile loads the whole image, and they would make it a quarter larger for all. A
# library's unity chunk then compiles in about a fifth less time. Libraries under libFuzzer coverage
# (LUMIO_FUZZ) go without: their options differ from the image's. An image that cannot be used is an
# error (-Winvalid-pch), not a silent fall back to parsing.
set(LUMIO_LIBRARY_PRECOMPILED_HEADERS
  <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <functional> <limits> <map> <memory> <mutex> <optional> <span> <string> <string_view>
  <unordered_map> <utility> <vector>)

# _lumio_reuse_pch(TARGET IMAGE HEADERS header... [LINK lib...] [OPTIONS option...])
# Makes TARGET load the precompiled image IMAGE, which is built once, at its first use, from HEADERS
# with the given compile options and link libraries (a target reusing an image must match them).
function(_lumio_reuse_pch target image)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINK;OPTIONS" ${ARGN})
  if(NOT TARGET ${image})
    set(source "${PROJECT_BINARY_DIR}/${image}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// The translation unit the precompiled image ${image} is built with.\n")
    add_library(${image} OBJECT "${source}")
    target_link_libraries(${image} PRIVATE ${ARG_LINK})
    target_precompile_headers(${image} PRIVATE ${ARG_HEADERS})
    target_compile_options(${image} PRIVATE ${ARG_OPTIONS} -Winvalid-pch)
    lumio_warnings(${image})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${image})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# A library's sources are compiled thirty-two to a translation unit, as a test suite's are: the
# headers of its layer and those below are parsed, and the inline code they share compiled, once for
# thirty-two of them. Units of sixteen took about 130 processor-seconds (6%) less than units of eight
# over the tree; two units of sixteen of the player's VM took 19.5 processor-seconds against 17.0 as
# one. File-local names must then differ between the sources of one library: a constant two of them
# repeat goes in a header they share.
set(LUMIO_LIBRARY_UNITY_BATCH 32)

# lumio_library(NAME DIRS dir... [DEPS lib...])
# One static library per area, from every .cpp under the given folders. The library's folders and
# its dependencies among our libraries are recorded for the layer check (lumio_write_layers).
function(lumio_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  file(RELATIVE_PATH folder_prefix "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(folders)
  foreach(dir IN LISTS ARG_DIRS)
    if(folder_prefix)
      list(APPEND folders "${folder_prefix}/${dir}")
    else()
      list(APPEND folders "${dir}")
    endif()
  endforeach()
  # The library's area is the first folder of its path: a library of folders lies in theirs, an
  # aggregate (no folders) in the folder of the CMakeLists that makes it.
  if(folders)
    list(GET folders 0 first_folder)
  else()
    set(first_folder "${folder_prefix}")
  endif()
  string(REGEX REPLACE "/.*" "" area "${first_folder}")
  set_property(GLOBAL APPEND PROPERTY LUMIO_LAYERED_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY LUMIO_LIBRARY_${name}_AREA ${area})
  set_property(GLOBAL PROPERTY LUMIO_LIBRARY_${name}_FOLDERS ${folders})
  set_property(GLOBAL PROPERTY LUMIO_LIBRARY_${name}_DEPS ${ARG_DEPS})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A folder with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUMIO_LIBRARY_UNITY_BATCH})
  lumio_warnings(${name})
  if(NOT LUMIO_FUZZ)
    _lumio_reuse_pch(${name} lumio_library_pch HEADERS ${LUMIO_LIBRARY_PRECOMPILED_HEADERS})
  endif()
endfunction()

# Test sources are compiled at -Og: their own code is small and runs once, while the code under
# test is built at the project's level in its libraries. -O0 compiles no faster (a unit of the legacy
# suite took 13.8 seconds at either level) and writes objects twice the size for the link; -O1 took
# a third longer. A suite's sources are compiled thirty-two to a translation unit, so GoogleTest's
# and the VM's headers are parsed once for several of them, and the inline code of the fixtures and
# headers they share (about a third of a unit's code) is compiled once: halving the units (sixteen to
# thirty-two sources) cut the tests' compile time by about a seventh, at up to 1.5 GB per compile.
set(LUMIO_TEST_OPTIMIZE -Og)
set(LUMIO_TEST_UNITY_BATCH 32)

# GoogleTest and the standard headers most tests include, precompiled once for every suite
# (lumio_test_pch, reused by each suite), as the libraries' image is. A suite's translation unit then
# compiles in about a fifth less time, and the image (about 100 MB, which every such compile loads)
# is built once, not once a suite. GoogleMock stays out: few tests use it and it would grow the image.
set(LUMIO_TEST_PRECOMPILED_HEADERS
  <gtest/gtest.h> <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <filesystem> <fstream> <functional> <limits> <map> <memory> <optional> <sstream>
  <string> <string_view> <thread> <vector>)

# lumio_test_suite(NAME DIR dir DEPS lib...)
# One GoogleTest executable per test folder, from every *Test.cpp in it, registered with CTest as one
# test of the suite's name, labelled so (`ctest -L NAME`). The whole suite runs in one process: a
# process per test case cost ten times the tests' own time in start-up. One case runs with
# `build/tests/NAME --gtest_filter=CASE`.
function(lumio_test_suite name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*Test.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUMIO_TEST_UNITY_BATCH})
  target_compile_options(${name} PRIVATE ${LUMIO_TEST_OPTIMIZE})
  _lumio_reuse_pch(${name} lumio_test_pch HEADERS ${LUMIO_TEST_PRECOMPILED_HEADERS} LINK GTest::gtest
                   OPTIONS ${LUMIO_TEST_OPTIMIZE})
  lumio_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  # Generous for runs under collector stress (tests/run_checks.sh), where a suite takes many minutes.
  set_tests_properties(${name} PROPERTIES TIMEOUT 1800 LABELS ${name})
endfunction()

# The libraries a library depends on, directly or not, among those lumio_library made, leaving out
# the listed upward dependencies (LUMIO_LAYER_EXCEPTIONS), which are link edges only. A library met
# again on the chain that leads to it is a dependency cycle, which stops the configuration.
function(_lumio_library_closure name chain out)
  if(name IN_LIST chain)
    list(APPEND chain ${name})
    list(JOIN chain " -> " cycle)
    message(FATAL_ERROR "Library dependency cycle: ${cycle}")
  endif()
  get_property(known GLOBAL PROPERTY LUMIO_LAYERED_LIBRARIES)
  get_property(deps GLOBAL PROPERTY LUMIO_LIBRARY_${name}_DEPS)
  set(closure)
  foreach(dep IN LISTS deps)
    if(dep IN_LIST known AND NOT "${name}->${dep}" IN_LIST LUMIO_LAYER_EXCEPTION_EDGES)
      _lumio_library_closure(${dep} "${chain};${name}" below)
      list(APPEND closure ${dep} ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# lumio_check_ranks()
# Stops the configuration when a library depends on one of an area of a higher rank
# (LUMIO_AREA_RANKS, cmake/LumioLayers.cmake) and the exception list does not name that dependency,
# when an exception names a dependency that does not exist or does not point up, or when a library
# lies in an area without a rank.
function(lumio_check_ranks)
  get_property(libraries GLOBAL PROPERTY LUMIO_LAYERED_LIBRARIES)
  set(errors)
  set(used)
  foreach(name IN LISTS libraries)
    get_property(area GLOBAL PROPERTY LUMIO_LIBRARY_${name}_AREA)
    list(FIND LUMIO_AREA_RANKS "${area}" rank)
    if(rank LESS 0)
      list(APPEND errors "library ${name} lies in ${area}, an area without a rank")
      continue()
    endif()
    get_property(deps GLOBAL PROPERTY LUMIO_LIBRARY_${name}_DEPS)
    foreach(dep IN LISTS deps)
      if(NOT dep IN_LIST libraries)
        continue()
      endif()
      get_property(dep_area GLOBAL PROPERTY LUMIO_LIBRARY_${dep}_AREA)
      list(FIND LUMIO_AREA_RANKS "${dep_area}" dep_rank)
      if(dep_rank GREATER rank)
        if("${name}->${dep}" IN_LIST LUMIO_LAYER_EXCEPTION_EDGES)
          list(APPEND used "${name}->${dep}")
        else()
          list(APPEND errors "library ${name} (${area}) depends on ${dep} (${dep_area}), an area above it")
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(edge IN LISTS LUMIO_LAYER_EXCEPTION_EDGES)
    if(NOT edge IN_LIST used)
      list(APPEND errors "the layer exception ${edge} names no dependency that points up")
    endif()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "Layer ranks broken:\n  ${text}")
  endif()
endfunction()

# lumio_write_layers(FILE)
# Checks the ranks against LUMIO_AREA_RANKS and LUMIO_LAYER_EXCEPTIONS (cmake/LumioLayers.cmake), then
# writes, for every folder of our libraries, the folders its sources may
# include from: its own library's, those of every library below it, and those of the libraries its
# listed exceptions name. tools/check_layers.sh reads the file.
function(lumio_write_layers file)
  # The exceptions as LIBRARY->DEPENDENCY edges, seen by the checks and closures called from here.
  set(LUMIO_LAYER_EXCEPTION_EDGES)
  foreach(exception IN LISTS LUMIO_LAYER_EXCEPTIONS)
    if(NOT exception MATCHES "^([A-Za-z0-9_]+) -> ([A-Za-z0-9_]+): .+")
      message(FATAL_ERROR "A layer exception reads \"LIBRARY -> DEPENDENCY: why\": ${exception}")
    endif()
    list(APPEND LUMIO_LAYER_EXCEPTION_EDGES "${CMAKE_MATCH_1}->${CMAKE_MATCH_2}")
  endforeach()
  lumio_check_ranks()
  get_property(libraries GLOBAL PROPERTY LUMIO_LAYERED_LIBRARIES)
  set(lines)
  foreach(name IN LISTS libraries)
    _lumio_library_closure(${name} "" below)
    get_property(deps GLOBAL PROPERTY LUMIO_LIBRARY_${name}_DEPS)
    foreach(dep IN LISTS deps)
      if("${name}->${dep}" IN_LIST LUMIO_LAYER_EXCEPTION_EDGES)
        list(APPEND below ${dep})
      endif()
    endforeach()
    get_property(allowed GLOBAL PROPERTY LUMIO_LIBRARY_${name}_FOLDERS)
    foreach(dep IN LISTS below)
      get_property(dep_folders GLOBAL PROPERTY LUMIO_LIBRARY_${dep}_FOLDERS)
      list(APPEND allowed ${dep_folders})
    endforeach()
    list(JOIN allowed " " allowed_text)
    get_property(folders GLOBAL PROPERTY LUMIO_LIBRARY_${name}_FOLDERS)
    foreach(folder IN LISTS folders)
      string(APPEND lines "${folder} ${allowed_text}\n")
    endforeach()
  endforeach()
  file(WRITE "${file}" "${lines}")
endfunction()
