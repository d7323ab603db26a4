# Warnings and sanitizer flags for every target of the project, in one place.
add_compile_options(-Wall -Wextra -Wpedantic)
# GCC 12 warns of an overlap in std::string's own assignment when it inlines
# it at -O3 (GCC bug 105329, a false positive fixed in GCC 13): a Release
# build would print it for plain string assignments.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

if(DORLIX_SANITIZE)
  set(_dorlix_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_dorlix_san})
  add_link_options(${_dorlix_san})
endif()

if(DORLIX_BUILD_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz targets need clang (configure with CXX=clang++ CC=clang)")
endif()
if(DORLIX_BUILD_FUZZ)
  # Every library of a fuzz build carries the coverage and sanitizer
  # instrumentation, so the fuzzer sees into the readers it calls.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()


# One way to declare a GoogleTest program: sources, libraries, and the tests
# registered with CTest one by one (so a failure names its case).
function(dorlix_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${ARG_ENV}")
endfunction()

# One way to declare a Qt Test program of the windows: sources, libraries, and
# one CTest test that runs it without a display.
function(dorlix_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}")
endfunction()
