# Build rules shared by every folder.

if(ZOVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Coverage for the fuzz targets reaches into the libraries they drive.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()

# Warnings as errors on our own code only.
function(zova_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# zova_test(NAME name [GUI] SOURCES ... LIBS ... [ARGS ...])
# One GoogleTest executable run by ctest; suites marked GUI need Qt and are
# left out of a build without it (ZOVA_GUI=OFF).
function(zova_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS;ARGS" ${ARGN})
  if(T_GUI AND NOT ZOVA_GUI)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  zova_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  set(label core)
  if(T_GUI)
    set(label gui)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZOVA_APP_DIR=${ZOVA_APP_DIR}"
    LABELS ${label})
endfunction()

# Adds every child folder of `parent` that holds a CMakeLists.txt.
function(zova_add_child_directories parent)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_SOURCE_DIR}/${parent}/*")
  foreach(child IN LISTS children)
    if(EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# zova_fuzz(NAME name SOURCES ... LIBS ... SEEDS dir)
# A libFuzzer target (clang builds only), run by ctest for a short bounded
# time from its seed folder; scripts/fuzz runs every target for longer.
set(ZOVA_FUZZ_SECONDS 20 CACHE STRING "How long ctest runs each fuzz target")
function(zova_fuzz)
  cmake_parse_arguments(F "" "NAME;SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  zova_warnings(${F_NAME})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  set(corpus "${CMAKE_BINARY_DIR}/fuzz/${F_NAME}-corpus")
  add_test(NAME ${F_NAME}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
      sh -c "mkdir -p '${corpus}' && exec \"$0\" -max_total_time=${ZOVA_FUZZ_SECONDS} -print_final_stats=0 '${corpus}' '${F_SEEDS}'" $<TARGET_FILE:${F_NAME}>)
  set_tests_properties(${F_NAME} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()

# zova_bench(NAME name [GUI] SOURCES ... LIBS ... [INCLUDES ...] [DEFINES ...]
#            [DEPENDS ...])
# A Google Benchmark program in <build>/bench, built with everything and run
# by hand; those marked GUI need Qt. Everything a benchmark needs is said in
# this one call, so that a build without Qt leaves the whole of it out.
function(zova_bench)
  cmake_parse_arguments(B "GUI" "NAME" "SOURCES;LIBS;INCLUDES;DEFINES;DEPENDS" ${ARGN})
  if(B_GUI AND NOT ZOVA_GUI)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  zova_warnings(${B_NAME})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  if(B_INCLUDES)
    target_include_directories(${B_NAME} PRIVATE ${B_INCLUDES})
  endif()
  if(B_DEFINES)
    target_compile_definitions(${B_NAME} PRIVATE ${B_DEFINES})
  endif()
  if(B_DEPENDS)
    add_dependencies(${B_NAME} ${B_DEPENDS})
  endif()
endfunction()
