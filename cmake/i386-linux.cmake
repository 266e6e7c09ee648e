# 32-bit x86 on a 64-bit Debian: the compilers of g++-multilib and the i386 libraries that
# scripts/install-deps.sh installs.

# SSE2 arithmetic as on x86-64 (not the x87 unit), so that the 32-bit plug-in's output
# matches the 64-bit build's bit for bit.
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")

set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# Debian's JUCE package is installed for the x86-64 host, where its code generator runs.
set(JUCE_DIR "/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5" CACHE PATH "Debian's JUCE package")
