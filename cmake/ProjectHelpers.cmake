# Helpers shared by every folder.
#
# Component classes register themselves with the type registry from static
# initialisers. Project libraries are therefore shared libraries, loaded whole
# by every executable that links them (a static archive would let the linker
# drop object files that nothing names directly).
add_link_options(LINKER:--no-as-needed)

# project_library(NAME SOURCES... [DEPS libs...] [PRIVATE_DEPS libs...])
#   A library of this project. NAME::whole is an alias of NAME.
function(project_library name)
  cmake_parse_arguments(PL "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} SHARED ${PL_SOURCES} ${PL_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(PL_DEPS)
    target_link_libraries(${name} PUBLIC ${PL_DEPS})
  endif()
  if(PL_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${PL_PRIVATE_DEPS})
  endif()
  add_library(${name}::whole ALIAS ${name})
  project_precompile(${name} ${PROJECT_SOURCE_DIR}/cmake/precompiled/Common.h)
endfunction()

# project_precompile(TARGET HEADER)
#   The header, compiled once for the target, read first by each of its files.
#   Off with -DPRECOMPILED_HEADERS=OFF.
function(project_precompile name header)
  if(PRECOMPILED_HEADERS)
    target_precompile_headers(${name} PRIVATE ${header})
  endif()
endfunction()

# project_test(NAME SOURCES... LIBS libs...)
#   A GoogleTest executable registered with CTest, each test case its own
#   CTest entry so that `ctest -j` spreads them over the cores.
function(project_test name)
  cmake_parse_arguments(PT "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${PT_SOURCES} ${PT_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${PT_LIBS} test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    PROJECT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PROJECT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Test code needs no deep optimisation: in optimised builds it is compiled at
  # -O1 (the code under test keeps the build's own level), which more than
  # halves the optimiser's share of a test file.
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
  project_precompile(${name} ${PROJECT_SOURCE_DIR}/cmake/precompiled/Tests.h)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# so that new subsystems join the build by existing.
function(add_present_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
