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
  project_precompile(${name} library)
endfunction()

# project_precompile(TARGET KIND)
#   The common headers, compiled once for the whole build and read first by
#   each file of TARGET: KIND "library" (cmake/precompiled/Common.h, compiled
#   as a shared library's code) or "test" (cmake/precompiled/Tests.h, compiled
#   as a test program's). A compiled header is about 130 MB, so one per kind
#   instead of one per target keeps a build tree a few gigabytes smaller.
#   Off with -DPRECOMPILED_HEADERS=OFF.
function(project_precompile name kind)
  if(NOT PRECOMPILED_HEADERS)
    return()
  endif()
  set(holder precompiled_${kind})
  if(NOT TARGET ${holder})
    # The holder is compiled with the flags of the targets that read its
    # header: a compiled header is used only by a compilation whose options
    # match (GCC says so under -Winvalid-pch, which -Werror makes fatal).
    add_library(${holder} OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled/holder.cpp)
    target_include_directories(${holder} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${holder} PRIVATE nlohmann_json::nlohmann_json)
    if(kind STREQUAL "library")
      set_target_properties(${holder} PROPERTIES POSITION_INDEPENDENT_CODE ON)
      target_precompile_headers(${holder} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled/Common.h)
    elseif(kind STREQUAL "test")
      target_link_libraries(${holder} PRIVATE GTest::gtest)
      project_test_compile_settings(${holder})
      target_precompile_headers(${holder} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled/Tests.h)
    else()
      message(FATAL_ERROR "project_precompile: unknown kind ${kind}")
    endif()
  endif()
  target_precompile_headers(${name} REUSE_FROM ${holder})
endfunction()

# project_test_compile_settings(TARGET)
#   What every test program is compiled with.
function(project_test_compile_settings name)
  target_compile_definitions(${name} PRIVATE
    PROJECT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PROJECT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Test code needs no deep optimisation: in optimised builds it is compiled at
  # -O1 (the code under test keeps the build's own level), which more than
  # halves the optimiser's share of a test file.
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
endfunction()

# project_test(NAME SOURCES... LIBS libs... [LABELS labels...])
#   A GoogleTest executable registered with CTest, each test case its own
#   CTest entry so that `ctest -j` spreads them over the cores. Its cases carry
#   the LABELS (default "unit") for `ctest -L`.
function(project_test name)
  cmake_parse_arguments(PT "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT PT_LABELS)
    set(PT_LABELS unit)
  endif()
  add_executable(${name} ${PT_SOURCES} ${PT_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${PT_LIBS} test_support GTest::gtest GTest::gtest_main)
  project_test_compile_settings(${name})
  project_precompile(${name} test)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  # The labels and the environment (no window, no sound device) are set once
  # the cases are known: properties given to gtest_discover_tests reach
  # set_tests_properties as one flat list, which would split a list value.
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${labels_file}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${PT_LABELS}\"\n"
    "    ENVIRONMENT \"SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()

# game_family_library(FAMILY VAR)
#   The library that game/games/FAMILY/ builds: game_FAMILY (game_games_common
#   for common/).
function(game_family_library family var)
  if(family STREQUAL "common")
    set(${var} game_games_common PARENT_SCOPE)
  else()
    set(${var} game_${family} PARENT_SCOPE)
  endif()
endfunction()

# game_family_libraries(VAR)
#   The library of every folder of game/games/ (game_<family>; game_games_common
#   for common/), for whatever must know every mini-game: the executable, the
#   catalogue tables. A folder that builds no such library stops the configure,
#   rather than leaving its games out unseen. Call it after game/ is added.
function(game_family_libraries var)
  set(root ${PROJECT_SOURCE_DIR}/game/games)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  list(SORT children)
  set(libs)
  foreach(family ${children})
    if(NOT IS_DIRECTORY ${root}/${family})
      continue()
    endif()
    game_family_library(${family} lib)
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "game/games/${family}/ builds no library ${lib}: a family folder needs a CMakeLists.txt "
                          "building it from its sources, as game/games/puzzles/CMakeLists.txt does")
    endif()
    list(APPEND libs ${lib})
  endforeach()
  set(${var} ${libs} PARENT_SCOPE)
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
