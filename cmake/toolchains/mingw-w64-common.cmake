# Shared part of the mingw-w64 toolchains: the including file sets VANTORA_MINGW_TRIPLET.
# The posix-thread compilers are used (std::thread and friends work); everything is linked
# statically so no DLL but the system's own travels beside the executables.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${VANTORA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTORA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTORA_MINGW_TRIPLET}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# Libraries and headers come from the cross sysroot (and the prefixes the project adds);
# programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VANTORA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
