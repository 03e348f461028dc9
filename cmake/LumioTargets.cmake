# Shared target settings: warnings as errors for our own code, optional sanitizers,
# and the helpers that every area's CMakeLists uses.

if(LUMIO_SANITIZE)
  string(REPLACE ";" "," _lumio_sanitizers "${LUMIO_SANITIZE}")
  add_compile_options(-fsanitize=${_lumio_sanitizers} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${_lumio_sanitizers})
endif()

function(lumio_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# The standard headers our sources include most: the precompiled headers start with them.
set(LUMIO_PCH_STD_HEADERS
  <algorithm> <atomic> <cmath> <cstdint> <cstdlib> <cstring> <functional> <limits> <map> <memory>
  <mutex> <optional> <string> <string_view> <unordered_map> <utility> <vector>)

# lumio_library(NAME DIRS dir... [DEPS lib...] [PCH header...])
# One static library per area, from every .cpp under the given folders. PCH: the library's sources
# are compiled with these headers precompiled (the standard ones above and the area's own stable,
# widely included headers), which pays where many sources include the same heavy headers.
function(lumio_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PCH" ${ARGN})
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
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
    # ccache caches a user of a precompiled header from its preprocessed form.
    target_compile_options(${name} PRIVATE -fpch-preprocess)
  endif()
  lumio_warnings(${name})
endfunction()

# Test sources are compiled at -Og: their own code is small and runs once, while the code under
# test is built at the project's level in its libraries. Each suite reuses one precompiled header
# (GoogleTest, the standard library and, for the VM's suites, the VM's stable headers) made by
# lumio_test_pch, so a test source parses only itself.
set(LUMIO_TEST_OPTIMIZE -Og)

# lumio_test_pch(NAME HEADERS header... [DEPS lib...])
# The object library NAME whose precompiled header test suites reuse (lumio_test_suite PCH NAME).
function(lumio_test_pch name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Generated: the translation unit that builds the precompiled header ${name}.\n")
  add_library(${name} OBJECT "${source}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  target_compile_options(${name} PRIVATE ${LUMIO_TEST_OPTIMIZE})
  lumio_warnings(${name})
endfunction()

# lumio_test_suite(NAME DIR dir PCH pch DEPS lib...)
# One GoogleTest executable per test folder, from every *Test.cpp in it, registered with CTest; its
# sources reuse the precompiled header of lumio_test_pch(pch).
function(lumio_test_suite name)
  cmake_parse_arguments(ARG "" "DIR;PCH" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*Test.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM ${ARG_PCH})
  # ccache caches a user of a precompiled header from its preprocessed form.
  target_compile_options(${name} PRIVATE ${LUMIO_TEST_OPTIMIZE} -fpch-preprocess)
  lumio_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
