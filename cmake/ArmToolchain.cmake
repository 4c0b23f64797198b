# 32-bit ARM with NEON, as the device runs the library: Debian's cross compiler, the armhf copies of the dependencies
# from Debian's multiarch, and qemu to run the test programs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)

# Where tools/install-packages.sh unpacks the binding runtime, which has no multiarch package.
set(SELKOR_ARMHF_ROOT ${CMAKE_CURRENT_LIST_DIR}/../build/armhf-root)
set(CMAKE_FIND_ROOT_PATH ${SELKOR_ARMHF_ROOT} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
