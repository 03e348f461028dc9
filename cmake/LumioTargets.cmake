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

# lumio_library(NAME DIRS dir... [DEPS lib...])
# One static library per area, from every .cpp under the given folders.
function(lumio_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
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
  lumio_warnings(${name})
endfunction()

# Test sources are compiled at -Og: their own code is small and runs once, while the code under
# test is built at the project's level in its libraries. A suite's sources are compiled a few to a
# translation unit, so GoogleTest's and the VM's headers are parsed once for several of them.
# (Precompiled headers were measured and lost: GCC loads the whole precompiled image, over 100 MB
# with GoogleTest, into every compile, which costs more than parsing on a loaded machine.)
set(LUMIO_TEST_OPTIMIZE -Og)

# lumio_test_suite(NAME DIR dir DEPS lib...)
# One GoogleTest executable per test folder, from every *Test.cpp in it, registered with CTest.
function(lumio_test_suite name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*Test.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 4)
  target_compile_options(${name} PRIVATE ${LUMIO_TEST_OPTIMIZE})
  lumio_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
