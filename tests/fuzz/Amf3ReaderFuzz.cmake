# The AMF3 reader: arbitrary bytes read as a run of serialised values on the builtin toplevel.
# Included from tests/CMakeLists.txt when LUMIO_FUZZ is on and the compiler is clang.
add_executable(amf3_reader_fuzz ${CMAKE_CURRENT_LIST_DIR}/Amf3ReaderFuzz.cpp)
target_link_libraries(amf3_reader_fuzz PRIVATE vm builtin_glue)
target_compile_options(amf3_reader_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(amf3_reader_fuzz PRIVATE -fsanitize=fuzzer)
lumio_warnings(amf3_reader_fuzz)
