# Cross build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MINGW_TRIPLE i686-w64-mingw32)
# Doubles in SSE2 registers, as on 64-bit, rather than on the x87 stack: the same
# arithmetic as the other builds, and nothing that depends on the x87 precision the host
# or the runtime sets. The host's compiler keeps the stack 4-byte aligned, so the code
# realigns it where it needs more.
set(MINGW_TARGET_FLAGS "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
