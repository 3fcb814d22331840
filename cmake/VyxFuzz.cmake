# The fuzz targets inside the test build: when clang-16 with libFuzzer is
# installed, a second build tree (<build>/fuzz) is made with it and every
# target gets a CTest entry that runs its seeds and a few seconds of fuzzing.
find_program(VYX_FUZZ_CXX NAMES clang++-16)
find_program(VYX_FUZZ_CC NAMES clang-16)
set(VYX_FUZZ_SECONDS 2 CACHE STRING "Seconds each fuzz target runs in CTest after its seeds")

set(fuzz_runtime "")
if(VYX_FUZZ_CXX AND VYX_FUZZ_CC)
  execute_process(COMMAND ${VYX_FUZZ_CXX} --print-runtime-dir OUTPUT_VARIABLE fuzz_runtime
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT fuzz_runtime OR NOT EXISTS "${fuzz_runtime}/libclang_rt.fuzzer-x86_64.a")
  message(STATUS "Fuzz targets: clang-16 with libFuzzer not found, not built")
  return()
endif()

include(ExternalProject)
set(fuzz_args
  -DCMAKE_C_COMPILER=${VYX_FUZZ_CC} -DCMAKE_CXX_COMPILER=${VYX_FUZZ_CXX}
  # Line tables are all a fuzzer's report needs, and the build is half as heavy.
  -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" -DVYX_SANITIZE=ON -DVYX_TESTS=OFF -DVYX_FUZZ=ON
  -DVYX_WERROR=${VYX_WERROR})
foreach(lang C CXX)
  if(CMAKE_${lang}_COMPILER_LAUNCHER)
    list(APPEND fuzz_args -DCMAKE_${lang}_COMPILER_LAUNCHER=${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()
ExternalProject_Add(vyx_fuzz_build
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
  CMAKE_ARGS ${fuzz_args}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

include(${CMAKE_SOURCE_DIR}/fuzz/fuzz_targets.cmake)
foreach(target ${VYX_FUZZ_TARGETS})
  add_test(NAME ${target} COMMAND bash ${CMAKE_SOURCE_DIR}/fuzz/run.sh ${VYX_FUZZ_SECONDS} ${target})
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "VYX_FUZZ_BUILD=${CMAKE_BINARY_DIR}/fuzz" TIMEOUT 120)
endforeach()
