# Helpers that keep each folder's CMakeLists.txt to a line or two.

set(YUB_WARNINGS -Wall -Wextra)

# The device back end a program draws through: the library that defines the graphics operations of the
# shared device layer (yub_device), placed after it on the program's link line. Set per program with
# yub_device_backend(); a folder of programs may give its default as a directory property.
define_property(TARGET PROPERTY YUB_DEVICE_BACKEND INHERITED)
define_property(DIRECTORY PROPERTY YUB_DEVICE_BACKEND INHERITED)

# yub_device_backend(<target> <back-end library>)
function(yub_device_backend target backend)
  set_target_properties(${target} PROPERTIES YUB_DEVICE_BACKEND ${backend})
  target_link_libraries(${target} PRIVATE ${backend})
endfunction()

# Precompiled headers: the standard headers most sources include, which take most of the compile time
# of a typical source. A precompiled header serves only compiles with its own settings, so each family
# of settings (the libraries' and programs', the tests', the benchmarks') compiles it once, in a holder
# target of its own whose header the family's targets reuse. Standard and outside headers only: a
# source still includes what it uses (a YUB_PCH=OFF build shows one that does not).
set(YUB_PCH_STD <algorithm> <atomic> <cmath> <cstdint> <cstring> <memory> <string> <vector>)

# yub_pch(<target> <family>): lib, test or bench.
function(yub_pch target family)
  if(NOT YUB_PCH)
    return()
  endif()
  set(holder yub_pch_${family})
  if(NOT TARGET ${holder})
    set(anchor ${PROJECT_BINARY_DIR}/pch/${family}.cpp)
    file(CONFIGURE OUTPUT ${anchor} CONTENT "// Holds the precompiled header of the ${family} family.\n")
    add_library(${holder} OBJECT ${anchor})
    set(headers ${YUB_PCH_STD})
    if(family STREQUAL "test")
      yub_test_settings(${holder})
      list(APPEND headers <gtest/gtest.h>)
    elseif(family STREQUAL "bench")
      find_package(benchmark REQUIRED)
      target_compile_options(${holder} PRIVATE ${YUB_WARNINGS})
      target_link_libraries(${holder} PRIVATE benchmark::benchmark)
      list(APPEND headers <benchmark/benchmark.h>)
    else()
      target_compile_options(${holder} PRIVATE ${YUB_WARNINGS})
    endif()
    target_precompile_headers(${holder} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()

# yub_unity(<target> [BATCH <batch>] [APART <files>...])
# Compiles the target's sources <batch> at a time, in the order of their names (no batch: each on its
# own): most of a source's compile time goes to parsing the headers it shares with its neighbours. With YUB_UNITY_WHOLE every
# source of the target is in one unit, so a file-local name that two of its files share fails the
# build whichever batches the files would fall in (CI's sanitizer tree builds so). APART files
# (relative to the calling folder) compile on their own; each is listed with its reason.
function(yub_unity target)
  cmake_parse_arguments(ARG "" "BATCH" "APART" ${ARGN})
  if(NOT YUB_LIB_UNITY OR NOT ARG_BATCH)
    return()
  endif()
  set(batch ${ARG_BATCH})
  if(YUB_UNITY_WHOLE)
    set(batch 0)
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  foreach(file IN LISTS ARG_APART)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${file} TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# yub_check_folders(<target> <subfolders> <sources>...): every source lies in the calling folder
# itself or in one of the named subfolders.
function(yub_check_folders target folders)
  foreach(source IN LISTS ARGN)
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${source})
    string(FIND "${relative}" "/" slash)
    if(slash GREATER -1)
      string(SUBSTRING "${relative}" 0 ${slash} top)
      if(NOT top IN_LIST folders)
        message(FATAL_ERROR "${target}: ${relative} is in a subfolder that FOLDERS does not name")
      endif()
    endif()
  endforeach()
endfunction()

# yub_library(<name> [DEPS <targets>...] [PRIVATE_DEPS <targets>...] [EXCLUDE <regexes>...]
#             [FOLDERS <subfolders>...] [UNITY [APART <files>...]])
# A static library of every .cpp, .c and .S file in the calling folder and its subfolders
# that do not have a CMakeLists.txt of their own; with UNITY, compiled YUB_UNITY_BATCH sources a
# unit (yub_unity): its files' file-local names must then differ from each other's.
# FOLDERS names the subfolders a grouped library keeps its sources in: a source in a subfolder it
# does not name stops the configure, so the list stays the folder's table of contents.
function(yub_library name)
  cmake_parse_arguments(ARG "UNITY" "" "DEPS;PRIVATE_DEPS;EXCLUDE;APART;FOLDERS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c ${CMAKE_CURRENT_SOURCE_DIR}/*.S)
  file(GLOB_RECURSE sublists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(sub IN LISTS sublists)
    get_filename_component(subdir ${sub} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${subdir}/")
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(ARG_FOLDERS)
    yub_check_folders(${name} "${ARG_FOLDERS}" ${sources})
  endif()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${YUB_WARNINGS}>)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  yub_pch(${name} lib)
  if(ARG_UNITY)
    yub_unity(${name} BATCH ${YUB_UNITY_BATCH} APART ${ARG_APART})
  endif()
endfunction()

# The compile settings of every test source, support libraries' included.
function(yub_test_settings target)
  find_package(GTest REQUIRED)
  # Test sources are large tables of assertions: unoptimised they build several times faster, and the
  # code under test stays optimised in its libraries.
  target_compile_options(${target} PRIVATE ${YUB_WARNINGS} -O0)
  if(YUB_SANITIZE)
    # A sanitizer report names a test's functions from the symbol table; line tables for the test
    # sources would cost a sixth of their instrumented compile time. The libraries keep theirs.
    target_compile_options(${target} PRIVATE -g0)
  endif()
  target_compile_definitions(${target} PRIVATE YUB_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  target_link_libraries(${target} PRIVATE GTest::gtest Threads::Threads)
endfunction()

# yub_test(<name> LIBS <targets>... [FOLDERS <subfolders>...] [EXCLUDE <files>...] [APART <files>...]
#          [ENVIRONMENT <VAR=value>...])
# One GoogleTest program of every .cpp file in the calling folder and in its FOLDERS but the EXCLUDE
# ones (EXCLUDE and APART name files from the calling folder), registered
# with CTest (with the ENVIRONMENT settings). APART files compile on their own when the others are
# compiled together (their helpers share names with another file's).
function(yub_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;FOLDERS;EXCLUDE;APART;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    if(NOT folder_sources)
      message(FATAL_ERROR "${name}: FOLDERS names ${folder}, which holds no test source")
    endif()
    list(APPEND sources ${folder_sources})
  endforeach()
  # A test in a subfolder the list leaves out would silently not run.
  file(GLOB_RECURSE nested_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*_test.cpp)
  yub_check_folders(${name} "${ARG_FOLDERS}" ${nested_tests})
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_executable(${name} ${sources})
  yub_test_settings(${name})
  yub_pch(${name} test)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  if(YUB_TEST_UNITY GREATER 1)
    # Test sources build unoptimised: most of their time goes to parsing the same headers again.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${YUB_TEST_UNITY})
    # A fixture in a source's anonymous namespace is in an included file's once sources are combined:
    # GCC then warns that each TEST_F class derives from it.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    foreach(file IN LISTS ARG_APART)
      set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${file} TARGET_DIRECTORY ${name}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
  if(YUB_TEST_SHARDS GREATER 0)
    # A handful of processes a program: starting a sanitized program costs about a quarter of a
    # second, more than most of its tests take.
    math(EXPR last "${YUB_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}_shard_${shard} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${name}_shard_${shard} PROPERTIES TIMEOUT 1500
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${YUB_TEST_SHARDS};GTEST_SHARD_INDEX=${shard};${ARG_ENVIRONMENT}")
    endforeach()
  else()
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
    if(ARG_ENVIRONMENT)
      # The discovered tests take no list through gtest_discover_tests's PROPERTIES: a script CTest
      # reads after the discovered tests sets it on each of them.
      set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
      file(WRITE ${environment_script} "foreach(test IN LISTS ${name}_TESTS)\n"
           "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n"
           "endforeach()\n")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
    endif()
  endif()
endfunction()

# yub_test_support(<name> SOURCES <files>... LIBS <targets>...)
# Fixtures several test programs share, compiled once: a static library of the calling folder's
# SOURCES, whose headers its users include by name.
function(yub_test_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  yub_test_settings(${name})
  yub_pch(${name} test)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} GTest::gtest)
endfunction()

# yub_test_objects(<name> SOURCES <files>... LIBS <targets>...)
# Test sources that several test programs run, compiled once: an object library of the calling
# folder's SOURCES, each program linking all its objects (a static library would lose the tests'
# registrations, which nothing refers to). Each file compiles on its own, so its file-local names
# may be those of the programs' other files.
function(yub_test_objects name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  yub_test_settings(${name})
  yub_pch(${name} test)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} GTest::gtest)
endfunction()

# yub_bench(<name> <source> LIBS <targets>...)
function(yub_bench name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${YUB_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  yub_pch(${name} bench)
endfunction()

# yub_bench_support(<name> SOURCES <files>... LIBS <targets>...)
# Helpers several benchmarks share, compiled once with the benchmarks' settings: a static library.
function(yub_bench_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${YUB_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  # For the precompiled header, whose compile settings are the benchmarks'.
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  yub_pch(${name} bench)
endfunction()

# yub_fuzz(<name> <source> LIBS <targets>...)
# With clang and YUB_LIBFUZZER a libFuzzer program; otherwise a replay program that feeds every file
# of fuzz/corpus/<name>/ (or of the folders and files on its command line) to the target once. The
# replay over the committed corpus runs as a test.
function(yub_fuzz name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${YUB_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  yub_pch(${name} lib)
  if(YUB_LIBFUZZER)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(${name} PRIVATE YUB_LIBFUZZER)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    # One replay driver, compiled once for all the targets.
    if(NOT TARGET yub_fuzz_replay)
      add_library(yub_fuzz_replay OBJECT ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
      target_compile_options(yub_fuzz_replay PRIVATE ${YUB_WARNINGS})
      target_link_libraries(yub_fuzz_replay PRIVATE yub_tool_args)
    endif()
    target_link_libraries(${name} PRIVATE yub_fuzz_replay)
    if(YUB_BUILD_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
      add_test(NAME fuzz_replay_${name} COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    endif()
  endif()
endfunction()

# yub_help_test(): after every folder is added, the test that asks each program of the build for --help
# (tests/tools/help_writes_nothing.sh): every executable target, found folder by folder.
function(yub_collect_programs folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  set(found ${${out}})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found "$<TARGET_FILE:${target}>")
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    yub_collect_programs(${subfolder} found)
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(yub_help_test)
  # libFuzzer programs read their own flags.
  if(NOT YUB_BUILD_TESTS OR YUB_LIBFUZZER)
    return()
  endif()
  set(programs)
  yub_collect_programs(${PROJECT_SOURCE_DIR} programs)
  list(JOIN programs "\n" lines)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/tests/help_programs.txt CONTENT "${lines}\n")
  add_test(NAME programs_help_writes_nothing
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/help_writes_nothing.sh ${PROJECT_BINARY_DIR}/tests/help_programs.txt)
  set_tests_properties(programs_help_writes_nothing PROPERTIES TIMEOUT 900)
endfunction()
