# add_subdirectory for every direct sub-folder of DIR that has a CMakeLists.txt, in name order.
function(zarn_add_subdirectories dir)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# zarn_library(NAME [DEPS targets...]): a static library of every .cpp in the current folder.
function(zarn_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC zarn_options ${ARG_DEPS})
endfunction()

# zarn_test(NAME SOURCES files... [DEPS targets...]): a GoogleTest program registered with ctest.
# Tests run with the repository as working directory and SDL's offscreen video driver.
function(zarn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zarn_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Programs a test starts (the game itself) are found through ZARN_BIN_DIR.
  target_compile_definitions(${name} PRIVATE ZARN_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen" LABELS "${ARG_LABELS}")
endfunction()
