# The 32-bit x86 programs: the host's compilers with -m32, Debian's multiarch i386 libraries, and the
# i386 packages that tools/setup/install-x86-deps.sh unpacks into YUB_I386_ROOT. No CMAKE_SYSTEM_NAME:
# the build is not a cross build, so the generators it builds run where it builds them.
# Use: cmake -S . -B build-x86 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i386.cmake

set(YUB_I386_ROOT "${CMAKE_BINARY_DIR}/i386-root" CACHE PATH "The unpacked i386 packages")

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# C++ float arithmetic in SSE, as on x64; only generated code computes on the x87 unit.
set(yub_i386_flags "-m32 -msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "${yub_i386_flags}")
set(CMAKE_CXX_FLAGS_INIT "${yub_i386_flags}")
set(CMAKE_ASM_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -L${YUB_I386_ROOT}/usr/lib/i386-linux-gnu")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32 -L${YUB_I386_ROOT}/usr/lib/i386-linux-gnu")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")

set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_SIZEOF_VOID_P 4)
# Libraries, packages and programs: the unpacked folder first, then the system's i386 folders.
list(APPEND CMAKE_PREFIX_PATH "${YUB_I386_ROOT}/usr")
set(CMAKE_SYSTEM_LIBRARY_PATH /usr/lib/i386-linux-gnu /lib/i386-linux-gnu)
set(FIND_LIBRARY_USE_LIB64_PATHS OFF)
set(CMAKE_FIND_LIBRARY_CUSTOM_LIB_SUFFIX "")
set(ENV{PKG_CONFIG_LIBDIR}
  "${YUB_I386_ROOT}/usr/lib/i386-linux-gnu/pkgconfig:/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
