# Script blocks compiled ahead of time: the bytecode block of lumio_script_block (LumioScript.cmake)
# translated to C++ by lsaotc and built into a library, and executables that run such blocks.
#
# lumio_compiled_block(NAME [GLUE] [CLOSED] [DEPS block...])
#   Translates the block of lumio_script_block(NAME) into ${CMAKE_CURRENT_BINARY_DIR}/NAME_aot.cpp,
#   which defines `vexcore::aot::compiledBlock_NAME()`, and, for a block of more script source than
#   one compiled chunk takes, into NAME_aot_part1.cpp ... as well, which compile in parallel. GLUE:
#   the block has natives, glued by lumio_script_glue(NAME); the compiled block then loads with its
#   native tables. CLOSED: no block loaded after this one builds on it (a program's own block), so
#   its classes have no subclasses but its own (lsaotc --closed). Sets NAME_AOT_SOURCE (the list of
#   those files) in the caller's scope and the property LUMIO_AOT_SOURCE of NAME_block.
#
# lumio_compiled_library(LIB BLOCKS name... [DEPS lib...] [TEST])
#   The static library LIB of the generated C++ of the named blocks, compiled at -O2 in
#   chunks of balanced size, without fused multiply-adds (-ffp-contract=off). TEST: the blocks are test programs, compiled at the level of the
#   test sources instead (they check what the code does, not how fast it runs).
#
# lumio_engine_compiled_blocks()
#   The libraries builtin_aot and api_aot: the engine's builtin and API blocks compiled, made once.
#
# lumio_linked_programs(FILE [PROGRAMS name=block[,block...]...])
#   Writes FILE, the table of programs (tools/lsbuild/LinkedPrograms.h) an executable can run.
#
# lumio_script_library(NAME SOURCES file.ls... [DEPS block...] [HANDLER_DIRS dir...] [NATIVE_DEPS lib...]
#                      [DEBUG])
#   A block library in one call: the block (lsc), its native glue when HANDLER_DIRS are given
#   (lsgluegen, handlers from the C++ files in those folders), its C++ (lsaotc) and the library
#   NAME_aot of it all. DEBUG keeps source files and lines in the block (lsc -g).
#
# lumio_script_program(NAME SOURCES file.ls... [DEPS block...] [LIBRARIES library...] [DEBUG] [SHIPPING])
#   The executable NAME that runs the sources compiled ahead of time, on lsrun's host (trace() and
#   the engine API are there): the sources are compiled against the builtin, lsrun and API blocks.
#   LIBRARIES names library blocks (lumio_movie_library): the sources are compiled and typed against
#   them and the libraries they use, which the program loads before its own block, in that order.
#   The program and its libraries are compiled at the test level, or with SHIPPING (benchmarks) at
#   the level movies ship with. DEBUG keeps source files and lines in the block, so that stack traces
#   name them.
#   RUNNER runner: no executable of its own; the program is linked into the executable `runner` that
#   lumio_script_runner makes, beside the other programs given that runner, and `runner NAME` runs it
#   (one link and one compiled library for all, the runtime's headers compiled once for several).
#
# lumio_script_runner(RUNNER)
#   The executable RUNNER of every program lumio_script_program gave it (call it after them), at the
#   test level.

define_property(TARGET PROPERTY LUMIO_AOT_SOURCE
  BRIEF_DOCS "The C++ translation of a script block"
  FULL_DOCS "Absolute paths of the .cpp files that lsaotc makes from a lumio_script_block target's block.")

# Generated code is compiled in chunks of about this many bytes of script source (about a megabyte of
# C++, some fifteen seconds of compiling), so that the slowest step of the build stays short. Under
# the sanitizers generated code is instrumented at every memory access, and a chunk at -O2 takes half
# an hour to compile: there chunks are a quarter of the size (see lumio_compiled_library).
function(_lumio_aot_chunk_source_bytes out)
  if(LUMIO_SANITIZE)
    set(${out} 12500 PARENT_SCOPE)
  else()
    set(${out} 50000 PARENT_SCOPE)
  endif()
endfunction()

# The C++ files lsaotc writes for the block of lumio_script_block(NAME), into `out` (the first one
# is given to --out), and their count, one per chunk of script source, into `parts_out`.
function(lumio_aot_outputs name out parts_out)
  set(first "${CMAKE_CURRENT_BINARY_DIR}/${name}_aot.cpp")
  get_target_property(source_bytes ${name}_block LUMIO_BLOCK_SOURCE_BYTES)
  _lumio_aot_chunk_source_bytes(chunk_source_bytes)
  math(EXPR parts "(${source_bytes} + ${chunk_source_bytes} - 1) / ${chunk_source_bytes}")
  set(outputs "${first}")
  if(parts GREATER 1)
    math(EXPR last "${parts} - 1")
    foreach(part RANGE 1 ${last})
      list(APPEND outputs "${CMAKE_CURRENT_BINARY_DIR}/${name}_aot_part${part}.cpp")
    endforeach()
  else()
    set(parts 1)
  endif()
  set(${out} "${outputs}" PARENT_SCOPE)
  set(${parts_out} ${parts} PARENT_SCOPE)
endfunction()

function(lumio_compiled_block name)
  cmake_parse_arguments(ARG "GLUE;CLOSED" "" "DEPS" ${ARGN})
  if(NOT TARGET ${name}_block)
    message(FATAL_ERROR "lumio_compiled_block(${name}): no script block named ${name}")
  endif()
  get_target_property(block_file ${name}_block LUMIO_BLOCK_FILE)
  # A block larger than a chunk is written as one source per chunk (lsaotc --parts).
  lumio_aot_outputs(${name} outputs parts)
  list(GET outputs 0 out)
  set(glue_option)
  if(ARG_GLUE)
    set(glue_option --glue "vexcore::glue::${name}Glue")
  endif()
  set(closed_option)
  if(ARG_CLOSED)
    set(closed_option --closed)
  endif()
  # The engine blocks the hosts load before this one (after the builtin block), for the verifier
  # that types the translation.
  set(dep_options)
  set(dep_files)
  if(NOT name STREQUAL "builtin")
    foreach(dep IN ITEMS lsrun api)
      if(dep STREQUAL name)
        break()
      endif()
      if(TARGET ${dep}_block)
        get_target_property(dep_file ${dep}_block LUMIO_BLOCK_FILE)
        list(APPEND dep_options --dep "${dep_file}")
        list(APPEND dep_files ${dep}_block "${dep_file}")
      endif()
    endforeach()
  endif()
  # Blocks the host loads after those, before this one.
  foreach(dep IN LISTS ARG_DEPS)
    get_target_property(dep_file ${dep}_block LUMIO_BLOCK_FILE)
    list(APPEND dep_options --dep "${dep_file}")
    list(APPEND dep_files ${dep}_block "${dep_file}")
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND lsaotc --block "${block_file}" --name ${name} --out "${out}" --parts ${parts} ${glue_option} ${closed_option} ${dep_options}
    DEPENDS lsaotc ${name}_block "${block_file}" ${dep_files}
    COMMENT "Translating script block ${name} to C++"
    VERBATIM)
  set_target_properties(${name}_block PROPERTIES LUMIO_AOT_SOURCE "${outputs}")
  set(${name}_AOT_SOURCE "${outputs}" PARENT_SCOPE)
endfunction()

function(lumio_compiled_library lib)
  cmake_parse_arguments(ARG "TEST" "" "BLOCKS;DEPS" ${ARGN})
  # Generated code is built at -O2: typed code leaves register allocation and inlining to the C++
  # compiler, and the benchmark loses a third of its speed at -O1. Points-to analysis is left out:
  # its cost grows faster than a function's size (a script's long entry method took over a minute
  # with it) and the benchmark runs as fast without it. GCC's -O2 vectorises only loops whose trip
  # count it knows to be a multiple of the vector width; the cheap cost model also takes loops of any
  # count (a counted run over the domain memory, say), with a scalar tail.
  set(optimize -O2 -fno-tree-pta)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND optimize -fvect-cost-model=cheap)
    # Labels reached only by a jump (among them the top of a loop whose test GCC moved to its end)
    # start on a 32-byte boundary when that costs at most 15 bytes of padding, else on a 16-byte one
    # (GCC's own choice is 16 for at most 10 bytes, else 8), so that a short hot loop stays
    # inside one fetch line: at GCC's choice the same loop's speed swung by a third between builds as
    # unrelated code moved it across a line. The caps keep the padding to about a hundredth of the
    # generated code.
    list(APPEND optimize -falign-jumps=32:16:16)
  endif()
  # Test programs' generated code runs once per test and is compiled unoptimised: a chunk takes
  # about 4 seconds at -O0 against 8 to 30 at -Og (long straight-line methods are what the optimiser
  # spends its time on), and the runtime it calls keeps the project's level.
  if(ARG_TEST)
    set(optimize -O0)
  endif()
  # A library of several blocks is compiled in chunks, each including the C++ of some blocks (or
  # parts of a large block's): one chunk per _lumio_aot_chunk_source_bytes of script source. Which
  # file goes to which chunk is decided once the C++ exists, by its size, so the chunks take about
  # the same time.
  _lumio_aot_chunk_source_bytes(chunk_source_bytes)
  # An unoptimised chunk spends about a second on the runtime's headers: test programs' chunks hold
  # four times the script source (three chunks in one took 8.7 core-seconds against 11.4 apart; the
  # player's and the script tests' programs took 68 processor-seconds in chunks of twice the source,
  # 59 in chunks of four times), and a chunk still compiles in about six seconds.
  if(ARG_TEST AND NOT LUMIO_SANITIZE)
    math(EXPR chunk_source_bytes "${chunk_source_bytes} * 4")
  endif()
  # Under the sanitizers generated code is built at -O1, so the sanitizer build stays practical on a
  # few cores. The faults it looks for are in the runtime the generated code calls, which keeps the
  # project's own level. Test programs go unoptimised there: at -O1 one large block alone still took
  # over a quarter of an hour.
  if(LUMIO_SANITIZE)
    set(optimize -O1 -g1)
    if(ARG_TEST)
      set(optimize -O0 -g1)
    endif()
  endif()
  # Compiled code computes every number as the interpreter does: no multiply and add fused into one
  # rounding where the target has the instruction, so interpreted and compiled runs print the same
  # digits (the physics solver's sums above all).
  list(APPEND optimize -ffp-contract=off)
  # Script code never reads errno, which the C library's square root sets for a negative argument:
  # without it Math.sqrt compiles to the instruction alone. With it GCC adds a test and a call of the
  # library's function for that case, and in a block it lays out as cold (the hit of a ray cast, say)
  # calls the function outright. The results are the same bits.
  list(APPEND optimize -fno-math-errno)
  set(chunk_script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/BalanceChunks.cmake")
  set(sources)
  set(source_bytes 0)
  foreach(block IN LISTS ARG_BLOCKS)
    get_target_property(source ${block}_block LUMIO_AOT_SOURCE)
    if(NOT source)
      message(FATAL_ERROR "lumio_compiled_library(${lib}): block ${block} is not translated (lumio_compiled_block)")
    endif()
    list(APPEND sources "${source}")
    get_target_property(bytes ${block}_block LUMIO_BLOCK_SOURCE_BYTES)
    math(EXPR source_bytes "${source_bytes} + ${bytes}")
  endforeach()
  list(LENGTH sources source_count)
  math(EXPR chunk_count "(${source_bytes} + ${chunk_source_bytes} - 1) / ${chunk_source_bytes}")
  if(chunk_count GREATER source_count)
    set(chunk_count ${source_count})
  endif()
  # Several blocks of less source than a chunk take are still one chunk: each file compiled on its own
  # spends most of a second on the runtime's headers (the tween tests' nineteen programs took 13.7
  # processor-seconds as nineteen objects and a precompiled image).
  if(chunk_count LESS 1 AND source_count GREATER 1)
    set(chunk_count 1)
  endif()
  if(source_count EQUAL 1)
    add_library(${lib} STATIC ${sources})
  else()
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${lib}_chunks/sources.txt")
    string(REPLACE ";" "\n" list_text "${sources}")
    file(CONFIGURE OUTPUT "${list_file}" CONTENT "${list_text}\n")
    set(prefix "${CMAKE_CURRENT_BINARY_DIR}/${lib}_chunks/chunk_")
    set(chunks)
    math(EXPR last "${chunk_count} - 1")
    foreach(index RANGE ${last})
      list(APPEND chunks "${prefix}${index}.cpp")
    endforeach()
    add_custom_command(
      OUTPUT ${chunks}
      COMMAND "${CMAKE_COMMAND}" "-DSOURCES=${list_file}" "-DPREFIX=${prefix}" "-DCOUNT=${chunk_count}"
              -P "${chunk_script}"
      DEPENDS ${sources} "${list_file}" "${chunk_script}"
      COMMENT "Balancing the compiled blocks of ${lib} over ${chunk_count} chunks"
      VERBATIM)
    add_library(${lib} STATIC ${chunks})
  endif()
  target_link_libraries(${lib} PUBLIC vm_aot ${ARG_DEPS})
  target_compile_options(${lib} PRIVATE ${optimize})
  # Marks generated code for the fuzz build, which gives it edge coverage without comparison tracing.
  set_target_properties(${lib} PROPERTIES LUMIO_COMPILED_SCRIPT ON)
  # The runtime headers every translated source starts with (lsaotc's sourceHead), precompiled for a
  # library of several chunks: a chunk spends most of a second on them otherwise. Every chunk includes
  # them, so a change to one rebuilds the library whether or not they are precompiled; a library of
  # one or two objects would spend more on the image than it saves. One image per level serves every
  # such library (lumio_compiled_test_pch, lumio_compiled_pch): in a build for the tests six libraries
  # made an image each, about 3.5 processor-seconds apiece, all from the same headers and options.
  # Under LUMIO_FUZZ a library may get coverage options of its own, so it makes its own image.
  if(chunk_count GREATER 2)
    set(runtime_headers
      <bit> <cstdint> <limits> <utility> "${PROJECT_SOURCE_DIR}/vm/aot/AotBlock.h"
      "${PROJECT_SOURCE_DIR}/vm/aot/AotOps.h" "${PROJECT_SOURCE_DIR}/vm/aot/AotActivation.h"
      "${PROJECT_SOURCE_DIR}/vm/aot/AotElements.h" "${PROJECT_SOURCE_DIR}/vm/aot/AotVectorViews.h"
      "${PROJECT_SOURCE_DIR}/vm/aot/AotTyped.h"
      "${PROJECT_SOURCE_DIR}/vm/core/TryFrame.h" "${PROJECT_SOURCE_DIR}/vm/aot/AotConversions.h"
      "${PROJECT_SOURCE_DIR}/vm/aot/AotFrames.h" "${PROJECT_SOURCE_DIR}/vm/runtime/AotThunk.h"
      "${PROJECT_SOURCE_DIR}/vm/runtime/AotValue.h")
    if(LUMIO_FUZZ)
      target_precompile_headers(${lib} PRIVATE ${runtime_headers})
    elseif(ARG_TEST)
      _lumio_reuse_pch(${lib} lumio_compiled_test_pch HEADERS ${runtime_headers} LINK vm_aot OPTIONS ${optimize})
    else()
      _lumio_reuse_pch(${lib} lumio_compiled_pch HEADERS ${runtime_headers} LINK vm_aot OPTIONS ${optimize})
    endif()
    target_compile_options(${lib} PRIVATE -Werror=invalid-pch)
  endif()
endfunction()

function(lumio_linked_programs file)
  cmake_parse_arguments(ARG "" "" "PROGRAMS" ${ARGN})
  set(declarations "")
  set(entries "")
  foreach(program IN LISTS ARG_PROGRAMS)
    string(REPLACE "=" ";" parts "${program}")
    list(GET parts 0 program_name)
    list(GET parts 1 block_list)
    string(REPLACE "," ";" blocks "${block_list}")
    set(pointers "")
    foreach(block IN LISTS blocks)
      string(APPEND declarations "const CompiledBlock& compiledBlock_${block}();\n")
      string(APPEND pointers "&vexcore::aot::compiledBlock_${block}, ")
    endforeach()
    string(APPEND entries "    {\"${program_name}\", {${pointers}}},\n")
  endforeach()
  set(text "// Generated by lumio_linked_programs. Do not edit.\n\n#include \"tools/lsbuild/LinkedPrograms.h\"\n\n")
  string(APPEND text "namespace vexcore::aot {\n${declarations}}  // namespace vexcore::aot\n\n")
  list(LENGTH ARG_PROGRAMS count)
  if(count EQUAL 0)
    # An array needs an entry; the count says there is none.
    set(entries "    {\"\", {}},\n")
  endif()
  string(APPEND text "namespace lumio::lsbuild {\n\nconst LinkedProgram kLinkedPrograms[] = {\n${entries}};\n")
  string(APPEND text "const std::size_t kLinkedProgramCount = ${count};\n\n}  // namespace lumio::lsbuild\n")
  file(CONFIGURE OUTPUT "${file}" CONTENT "${text}" @ONLY)
endfunction()

# The level the engine's blocks (builtin, API, lsrun's) are compiled at, into `out`: -O2, or the test
# level in a build for the tests alone (LUMIO_TESTS_ONLY), where the builtin and API blocks took 38
# processor-seconds against 102 at -O2 and the player, script and game tests that run on them took
# as long either way (the blocks' code is mostly calls into the natives).
function(_lumio_engine_block_level out)
  if(LUMIO_TESTS_ONLY)
    set(${out} TEST PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The builtin and API blocks compiled, with their glue: builtin_aot and api_aot, made once for every
# host that loads the engine's blocks (the player and lsrun's host).
function(lumio_engine_compiled_blocks)
  if(TARGET api_aot)
    return()
  endif()
  _lumio_engine_block_level(level)
  lumio_compiled_block(builtin GLUE)
  lumio_compiled_library(builtin_aot BLOCKS builtin DEPS builtin_glue ${level})
  lumio_compiled_block(api GLUE)
  lumio_compiled_library(api_aot BLOCKS api DEPS api_glue ${level})
  # The engine's own blocks: runtime under the compiled programs, which the fuzz build leaves
  # without coverage (tests/fuzz/CMakeLists.txt).
  set_target_properties(builtin_aot api_aot PROPERTIES LUMIO_ENGINE_COMPILED_BLOCK ON)
endfunction()

# The host of compiled programs: lsrun's host (its sources but its main) and lsbuild's, as object
# files (the native glue the host links refers back to the handlers among them), with the engine's
# blocks compiled.
function(lumio_compiled_host)
  if(TARGET lsbuild_host)
    return()
  endif()
  if(NOT TARGET lsrun)
    message(FATAL_ERROR "compiled programs run on lsrun's host: the lsrun target must be added first")
  endif()
  file(GLOB lsrun_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/lsrun/*.cpp")
  list(REMOVE_ITEM lsrun_sources "${PROJECT_SOURCE_DIR}/tools/lsrun/main.cpp")
  get_target_property(lsrun_libraries lsrun LINK_LIBRARIES)
  # The engine's blocks (the builtin classes' script halves, lsrun's block, the engine API) run
  # compiled too.
  lumio_engine_compiled_blocks()
  lumio_compiled_block(lsrun GLUE)
  _lumio_engine_block_level(level)
  lumio_compiled_library(lsrun_aot BLOCKS lsrun DEPS lsrun_glue ${level})
  set_target_properties(lsrun_aot PROPERTIES LUMIO_ENGINE_COMPILED_BLOCK ON)
  add_library(lsbuild_host OBJECT "${PROJECT_SOURCE_DIR}/tools/lsbuild/CompiledHost.cpp" ${lsrun_sources})
  target_link_libraries(lsbuild_host PUBLIC builtin_aot api_aot lsrun_aot vm_aot ${lsrun_libraries})
  set_target_properties(lsbuild_host PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUMIO_LIBRARY_UNITY_BATCH})
  lumio_warnings(lsbuild_host)

  # lsbuild (tools/lsbuild/lsbuild.in) links user programs with the link line of this template: the
  # host and an empty program table, which it replaces with the program's objects.
  set(template_table "${CMAKE_CURRENT_BINARY_DIR}/template_programs.cpp")
  lumio_linked_programs("${template_table}")
  add_executable(lsbuild_template "${PROJECT_SOURCE_DIR}/tools/lsbuild/ProgramMain.cpp" "${template_table}")
  target_link_libraries(lsbuild_template PRIVATE lsbuild_host)
  # lsbuild --player composes the movie with lmvc's library and translates the blocks it wrote stubs for.
  add_executable(lsbuild_movie "${PROJECT_SOURCE_DIR}/tools/lsbuild/ProgramMovie.cpp")
  target_link_libraries(lsbuild_movie PRIVATE lmvc_core)
  lumio_warnings(lsbuild_movie)
  set(engine_blocks)
  set(engine_deps)
  set(movie_engine_blocks)
  foreach(block IN ITEMS builtin lsrun api)
    if(TARGET ${block}_block)
      get_target_property(block_file ${block}_block LUMIO_BLOCK_FILE)
      string(APPEND engine_blocks " -L \"${block_file}\"")
      string(APPEND movie_engine_blocks " --engine-block \"${block_file}\"")
      if(NOT block STREQUAL "builtin")
        string(APPEND engine_deps " --dep \"${block_file}\"")
      endif()
    endif()
  endforeach()
  set(BUILD_DIR "${PROJECT_BINARY_DIR}")
  set(SOURCE_DIR "${PROJECT_SOURCE_DIR}")
  set(CXX "${CMAKE_CXX_COMPILER}")
  set(ENGINE_BLOCKS "${engine_blocks}")
  set(ENGINE_DEPS "${engine_deps}")
  set(LSC "$<TARGET_FILE:lsc>")
  set(LSAOTC "$<TARGET_FILE:lsaotc>")
  # lsbuild --player also composes the movie (against the blocks lmvc compiles movies against) and
  # types its blocks against the API block alone.
  set(LSBUILD_MOVIE "$<TARGET_FILE:lsbuild_movie>")
  set(MOVIE_ENGINE_BLOCKS "${movie_engine_blocks}")
  get_target_property(API_BLOCK api_block LUMIO_BLOCK_FILE)
  configure_file("${PROJECT_SOURCE_DIR}/tools/lsbuild/lsbuild.in" "${PROJECT_BINARY_DIR}/tools/lsbuild/lsbuild.configured" @ONLY)
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/tools/lsbuild/lsbuild" INPUT "${PROJECT_BINARY_DIR}/tools/lsbuild/lsbuild.configured"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

function(lumio_script_library name)
  cmake_parse_arguments(ARG "DEBUG" "" "SOURCES;DEPS;HANDLER_DIRS;NATIVE_DEPS" ${ARGN})
  set(debug)
  if(ARG_DEBUG)
    set(debug DEBUG)
  endif()
  lumio_script_block(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} ${debug})
  set(glue_flag)
  set(glue_lib)
  if(ARG_HANDLER_DIRS)
    lumio_script_glue(${name} HANDLER_DIRS ${ARG_HANDLER_DIRS} DEPS ${ARG_NATIVE_DEPS})
    set(glue_flag GLUE)
    set(glue_lib ${name}_glue)
  endif()
  lumio_compiled_block(${name} ${glue_flag})
  lumio_compiled_library(${name}_aot BLOCKS ${name} DEPS ${glue_lib})
endfunction()

# The level a program's generated code is compiled at and the suffix of the library builds it links
# (lumio_movie_library makes both): the test level, or with shipping true the level movies ship with.
function(lumio_compiled_level shipping level_out suffix_out)
  if(shipping)
    set(${level_out} "" PARENT_SCOPE)
    set(${suffix_out} _compiled PARENT_SCOPE)
  else()
    set(${level_out} TEST PARENT_SCOPE)
    set(${suffix_out} _compiled_test PARENT_SCOPE)
  endif()
endfunction()

function(lumio_script_program name)
  cmake_parse_arguments(ARG "DEBUG;SHIPPING" "RUNNER" "SOURCES;DEPS;LIBRARIES" ${ARGN})
  if(ARG_RUNNER AND ARG_SHIPPING)
    message(FATAL_ERROR "lumio_script_program(${name}): a runner's programs are built at the test level, not SHIPPING")
  endif()
  lumio_compiled_level(${ARG_SHIPPING} level library_suffix)
  lumio_compiled_host()
  set(engine_blocks builtin lsrun)
  if(TARGET api_block)
    list(APPEND engine_blocks api)
  endif()
  set(debug)
  if(ARG_DEBUG)
    set(debug DEBUG)
  endif()
  set(libraries)
  set(library_targets)
  if(ARG_LIBRARIES)
    lumio_library_closure(libraries ${ARG_LIBRARIES})
    foreach(library IN LISTS libraries)
      list(APPEND library_targets ${library}${library_suffix})
    endforeach()
  endif()
  lumio_script_block(${name}_program SOURCES ${ARG_SOURCES} DEPS ${engine_blocks} ${libraries} ${ARG_DEPS} ${debug})
  lumio_compiled_block(${name}_program CLOSED DEPS ${libraries})
  list(JOIN libraries "," library_blocks)
  set(program_blocks "${name}_program")
  if(libraries)
    set(program_blocks "${library_blocks},${name}_program")
  endif()
  if(ARG_RUNNER)
    set_property(GLOBAL APPEND PROPERTY LUMIO_RUNNER_${ARG_RUNNER}_PROGRAMS "${name}=${program_blocks}")
    set_property(GLOBAL APPEND PROPERTY LUMIO_RUNNER_${ARG_RUNNER}_BLOCKS ${name}_program)
    set_property(GLOBAL APPEND PROPERTY LUMIO_RUNNER_${ARG_RUNNER}_LIBRARIES ${library_targets})
    return()
  endif()
  lumio_compiled_library(${name}_program_aot BLOCKS ${name}_program ${level})
  set(table "${CMAKE_CURRENT_BINARY_DIR}/${name}_programs.cpp")
  lumio_linked_programs("${table}" PROGRAMS "${name}=${program_blocks}")
  add_executable(${name} "${PROJECT_SOURCE_DIR}/tools/lsbuild/ProgramMain.cpp" "${table}")
  target_link_libraries(${name} PRIVATE ${name}_program_aot ${library_targets} lsbuild_host)
endfunction()

function(lumio_script_runner runner)
  get_property(programs GLOBAL PROPERTY LUMIO_RUNNER_${runner}_PROGRAMS)
  get_property(blocks GLOBAL PROPERTY LUMIO_RUNNER_${runner}_BLOCKS)
  get_property(library_targets GLOBAL PROPERTY LUMIO_RUNNER_${runner}_LIBRARIES)
  if(NOT programs)
    message(FATAL_ERROR "lumio_script_runner(${runner}): no lumio_script_program names this runner")
  endif()
  list(REMOVE_DUPLICATES library_targets)
  lumio_compiled_library(${runner}_aot BLOCKS ${blocks} TEST)
  set(table "${CMAKE_CURRENT_BINARY_DIR}/${runner}_programs.cpp")
  lumio_linked_programs("${table}" PROGRAMS ${programs})
  add_executable(${runner} "${PROJECT_SOURCE_DIR}/tools/lsbuild/ProgramMain.cpp" "${table}")
  target_link_libraries(${runner} PRIVATE ${runner}_aot ${library_targets} lsbuild_host)
endfunction()
