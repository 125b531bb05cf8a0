# The Windows build (cross-built with cmake/toolchains/mingw-w64-*.cmake): its libraries,
# the folder the shipped programs land in, and Wine to run the tests of a 64-bit build.

# No Qt/X11 window, no Google Benchmark and no libFuzzer on this side.
set(VANTORA_QT_X11 OFF)
if(NOT DEFINED VANTORA_BENCH)
  set(VANTORA_BENCH OFF)
endif()
set(VANTORA_FUZZ OFF)

# Static archives only: zlib's import library would pull zlib1.dll in beside the programs.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# libjpeg, libpng, giflib and GoogleTest, built once into this build tree.
set(VANTORA_DEPS_PREFIX ${CMAKE_BINARY_DIR}/deps)
set(VANTORA_DEPS_SOURCES ${CMAKE_BINARY_DIR}/deps-src CACHE PATH
    "Where the Debian source packages of the Windows libraries are unpacked")
file(REAL_PATH ${CMAKE_TOOLCHAIN_FILE} toolchain BASE_DIRECTORY ${CMAKE_BINARY_DIR})
execute_process(
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-deps.sh ${toolchain}
          ${VANTORA_DEPS_PREFIX} ${VANTORA_DEPS_SOURCES}
  RESULT_VARIABLE depsResult)
if(NOT depsResult EQUAL 0)
  message(FATAL_ERROR "Building the Windows libraries failed")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${VANTORA_DEPS_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${VANTORA_DEPS_PREFIX})

# The programs a user gets, with ReadMe.txt beside them, in one folder.
set(VANTORA_SHIP_DIR ${CMAKE_BINARY_DIR}/bin)
function(vantora_ship target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTORA_SHIP_DIR})
endfunction()
add_custom_command(OUTPUT ${VANTORA_SHIP_DIR}/ReadMe.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/ReadMe.txt ${VANTORA_SHIP_DIR}/ReadMe.txt
  DEPENDS ${PROJECT_SOURCE_DIR}/ReadMe.txt)
add_custom_target(vantora_ship_readme ALL DEPENDS ${VANTORA_SHIP_DIR}/ReadMe.txt)

# Tests of a 64-bit build run under Wine in a prefix of this build tree (never ~/.wine).
# A 32-bit build is only built: the machines it is built on cannot run 32-bit code.
find_program(VANTORA_WINE NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(CMAKE_SIZEOF_VOID_P EQUAL 8 AND VANTORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${VANTORA_WINE} ${CMAKE_BINARY_DIR}/wineprefix)
endif()
