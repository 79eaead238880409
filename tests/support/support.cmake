# kwe_test_support: the in-memory files and windows, the test console, the screen probe and the
# scratch folders that the unit tests, the benchmarks and the fuzz targets share, compiled once.
# Included by tests/, bench/ and fuzz/ (a fuzz build configures without tests/); the first
# include defines it.
include_guard(GLOBAL)
# editing_fixture.hpp hands out GoogleTest assertion results.
find_package(GTest REQUIRED)
file(GLOB KWE_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(kwe_test_support STATIC ${KWE_TEST_SUPPORT_SOURCES})
target_compile_options(kwe_test_support PRIVATE ${KWE_WARNINGS})
# GCC 12 at -O3 reports -Wrestrict inside libstdc++'s own string joins (a known false alarm).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(kwe_test_support PRIVATE -Wno-restrict)
endif()
target_link_libraries(kwe_test_support PUBLIC kwe_editor GTest::gtest)
