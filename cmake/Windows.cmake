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

# Resource scripts: the programs' icons, version resources and the window's manifest.
enable_language(RC)

# The programs a user gets, with the Windows ReadMe (English and Japanese) beside them, in
# one folder.
set(VANTORA_SHIP_DIR ${CMAKE_BINARY_DIR}/bin)
set(shipped_readmes)
foreach(readme ReadMe.txt ReadMe-ja.txt)
  add_custom_command(OUTPUT ${VANTORA_SHIP_DIR}/${readme}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/windows/${readme} ${VANTORA_SHIP_DIR}/${readme}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/${readme})
  list(APPEND shipped_readmes ${VANTORA_SHIP_DIR}/${readme})
endforeach()
add_custom_target(vantora_ship_readme ALL DEPENDS ${shipped_readmes})

# The icon, drawn from the same SVG as the Linux one at the sizes the shell asks for
# (16 and 32 for lists and title bars, 48 for the desktop, 256 for large views, kept as PNG).
include(${CMAKE_CURRENT_LIST_DIR}/DrawIcon.cmake)
find_program(ICOTOOL icotool REQUIRED)
set(VANTORA_ICON_FILE ${CMAKE_BINARY_DIR}/icon/vantora.ico)
set(icon_pngs)
foreach(size 16 32 48 256)
  vantora_draw_icon(${size} ${CMAKE_BINARY_DIR}/icon/vantora-${size}.png)
  list(APPEND icon_pngs ${CMAKE_BINARY_DIR}/icon/vantora-${size}.png)
endforeach()
list(POP_BACK icon_pngs large)  # the 256 px one goes in as PNG
add_custom_command(OUTPUT ${VANTORA_ICON_FILE}
  COMMAND ${ICOTOOL} -c -o ${VANTORA_ICON_FILE} ${icon_pngs} --raw=${large}
  DEPENDS ${icon_pngs} ${large} VERBATIM)
add_custom_target(vantora_icon DEPENDS ${VANTORA_ICON_FILE})

# The copyright line of LICENSE, and who holds it, for the version resources.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE VANTORA_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [0-9, -]+ " "" VANTORA_AUTHORS "${VANTORA_COPYRIGHT}")

# A shipped program: built into the ship folder, stripped, large-address aware when 32-bit,
# with the icon and a version resource that names it and describes it.
function(vantora_ship target description)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTORA_SHIP_DIR})
  target_link_options(${target} PRIVATE -s)
  # A 32-bit program may use 4 GB on a 64-bit system (a desktop of three 4K monitors
  # needs about 275 MB at a press's peak, more than a fragmented 2 GB gives reliably).
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_link_options(${target} PRIVATE -Wl,--large-address-aware)
  endif()
  set(VANTORA_PROGRAM ${target})
  set(VANTORA_DESCRIPTION "${description}")
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/ProgramResources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${VANTORA_ICON_FILE})
  add_dependencies(${target} vantora_icon)
endfunction()

# Tests run under Wine in a prefix of this build tree (never ~/.wine): a 64-bit build with
# wine64, a 32-bit one with Wine's 32-bit loader (Debian's wine32:i386) in the same kind of
# 64-bit prefix. Where the loader cannot start (a kernel that runs no 32-bit code) the
# suites are only built, and one skipped test says why.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  find_program(VANTORA_WINE64_LOADER NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  set(VANTORA_WINE ${VANTORA_WINE64_LOADER})
else()
  find_program(VANTORA_WINE32_LOADER NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  set(VANTORA_WINE ${VANTORA_WINE32_LOADER})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/WineCheck.cmake)
vantora_wine_check("${VANTORA_WINE}" VANTORA_WINE_UNUSABLE)
if(VANTORA_WINE_UNUSABLE)
  message(NOTICE "Windows suites of ${CMAKE_BINARY_DIR} are built, not run: ${VANTORA_WINE_UNUSABLE}")
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${VANTORA_WINE} ${CMAKE_BINARY_DIR}/wineprefix)
endif()
