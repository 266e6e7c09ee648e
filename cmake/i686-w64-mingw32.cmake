# 32-bit Windows.
set(CMAKE_SYSTEM_PROCESSOR X86)
set(QV_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# SSE2 arithmetic as on x86-64 (not the x87 unit), so that the output matches the 64-bit build's.
# Hosts built with other compilers call in with the stack aligned to 4 bytes only; SSE spills
# need 16, so functions realign it themselves.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
