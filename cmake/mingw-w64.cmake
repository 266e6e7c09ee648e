# Cross-building for Windows with Debian's mingw-w64, included by the toolchain file of each
# target (QV_MINGW_TRIPLET). The posix-thread compilers: GCC 12's win32 thread model has no
# std::thread.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${QV_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QV_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QV_MINGW_TRIPLET}-windres)

# Static libraries built for this target by scripts/build-windows.sh (libjpeg, libpng),
# searched beside mingw's own (zlib).
cmake_path(SET QV_WINDOWS_LIBS_DEFAULT NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../build-winlibs/${QV_MINGW_TRIPLET}")
set(QV_WINDOWS_LIBS_DIR "${QV_WINDOWS_LIBS_DEFAULT}" CACHE PATH "Static libraries built for ${QV_MINGW_TRIPLET}")
set(CMAKE_FIND_ROOT_PATH /usr/${QV_MINGW_TRIPLET} ${QV_WINDOWS_LIBS_DIR})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread are linked in, so that the DLLs need only what Windows
# itself provides.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endforeach()

# Debian's JUCE package is installed for the x86-64 host, where its code generator runs.
set(JUCE_DIR "/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5" CACHE PATH "Debian's JUCE package")
