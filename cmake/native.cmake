# Native tree: the portable code and its unit tests, with sanitizers.
# The fuzz tree (clang) builds the portable code with the fuzz targets alone.
option(VISTREL_FUZZ "libFuzzer targets instead of the unit tests" OFF)
if(VISTREL_FUZZ)
  add_subdirectory(${CMAKE_SOURCE_DIR}/fuzz ${CMAKE_BINARY_DIR}/fuzz)
  return()
endif()

option(VISTREL_SANITIZE "AddressSanitizer and UndefinedBehaviorSanitizer" ON)
if(VISTREL_SANITIZE)
  set(SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(vistrel_core PUBLIC ${SAN_FLAGS})
  target_link_options(vistrel_core PUBLIC ${SAN_FLAGS})
endif()

find_package(GTest REQUIRED)
file(GLOB UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(unit_tests ${UNIT_TESTS})
target_link_libraries(unit_tests PRIVATE vistrel_test_support GTest::gtest GTest::gtest_main)
target_compile_options(unit_tests PRIVATE -Wall -Wextra)
add_test(NAME unit_tests COMMAND unit_tests)

# The same tests once more as a single-core machine sees them.
add_library(one_cpu SHARED ${CMAKE_SOURCE_DIR}/tests/support/one_cpu.cpp)
target_link_libraries(one_cpu PRIVATE ${CMAKE_DL_LIBS})
add_test(NAME unit_tests_one_cpu COMMAND unit_tests)
set_tests_properties(unit_tests_one_cpu PROPERTIES ENVIRONMENT
  "LD_PRELOAD=$<TARGET_FILE:one_cpu>;ASAN_OPTIONS=verify_asan_link_order=0")

file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_bench.cpp)
find_package(benchmark QUIET)
if(benchmark_FOUND AND BENCH_SOURCES)
  add_executable(core_bench ${BENCH_SOURCES})
  target_link_libraries(core_bench PRIVATE vistrel_test_support benchmark::benchmark)
endif()
