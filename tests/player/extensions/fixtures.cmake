# The extension tests' application bundle beside both folders of movies (make_bundle.py), and the test
# extension's shared object, built against the public header alone and copied into the packages whose
# platform folder holds one.
add_library(lumio_test_extension SHARED "${CMAKE_CURRENT_LIST_DIR}/test_extension.c")
target_include_directories(lumio_test_extension PRIVATE "${PROJECT_SOURCE_DIR}")
# Plain C99 with every warning an error: the header must serve an extension compiled apart.
set_target_properties(lumio_test_extension PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_options(lumio_test_extension PRIVATE -Wall -Wextra -Werror -pedantic)
set_target_properties(lumio_test_extension PROPERTIES OUTPUT_NAME test_extension C_VISIBILITY_PRESET default)
target_link_libraries(lumio_test_extension PRIVATE Threads::Threads)
foreach(dir IN LISTS FIXTURE_DIRS)
  execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/make_bundle.py" "${dir}" COMMAND_ERROR_IS_FATAL ANY)
  set(packages "${dir}/META-INF/Nimbra/extensions")
  foreach(folder IN ITEMS com.lumio.test.ext/META-INF/NNE/iPhone-ARM com.lumio.test.default/META-INF/NNE/default
                          com.lumio.test.nosymbol/META-INF/NNE/iPhone-ARM)
    add_custom_command(TARGET lumio_test_extension POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:lumio_test_extension>" "${packages}/${folder}/")
  endforeach()
endforeach()
