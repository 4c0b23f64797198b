# The installed libraries, each as an imported target.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Only the JDK's header: the library is loaded by a VM and never links one.
find_program(JAVAC javac REQUIRED)
file(REAL_PATH ${JAVAC} JAVAC)
cmake_path(APPEND JAVAC .. .. OUTPUT_VARIABLE SELKOR_JDK)
cmake_path(NORMAL_PATH SELKOR_JDK)
add_library(Jni::Headers INTERFACE IMPORTED)
target_include_directories(Jni::Headers INTERFACE ${SELKOR_JDK}include ${SELKOR_JDK}include/linux)

if(CMAKE_CROSSCOMPILING)
    # Debian ships GoogleTest's sources, which build for any target.
    set(INSTALL_GTEST OFF)
    add_subdirectory(/usr/src/googletest googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest CONFIG REQUIRED)
    find_package(benchmark CONFIG REQUIRED)
endif()
if(SELKOR_FOUNDATION_ONLY)
    return()
endif()
find_package(PkgConfig REQUIRED)

# Each becomes PkgConfig::<name>. The desktop host and the benchmarks' yardsticks are not built for the device.
set(libraries luajit glesv2 zlib libpng libjpeg freetype2 libpcre2-8 sqlite3 libcurl libcjson egl vorbisfile vorbis ogg
    vorbisenc)
if(NOT CMAKE_CROSSCOMPILING)
    list(APPEND libraries sdl2 libcrypto physfs pugixml)
endif()
foreach(name IN LISTS libraries)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET ${name})
endforeach()
if(NOT CMAKE_CROSSCOMPILING)
    # The scene benchmarks' yardstick, which comes without a pkg-config file.
    find_library(IRRLICHT_LIBRARY Irrlicht REQUIRED)
    find_path(IRRLICHT_INCLUDE_DIR irrlicht.h PATH_SUFFIXES irrlicht REQUIRED)
    add_library(Irrlicht::Irrlicht INTERFACE IMPORTED)
    target_include_directories(Irrlicht::Irrlicht SYSTEM INTERFACE ${IRRLICHT_INCLUDE_DIR})
    target_link_libraries(Irrlicht::Irrlicht INTERFACE ${IRRLICHT_LIBRARY})
endif()

find_program(TOLUA_GENERATOR tolua++5.1 REQUIRED)
find_library(TOLUA_RUNTIME tolua++5.1 REQUIRED)
add_library(Tolua::Runtime INTERFACE IMPORTED)
target_link_libraries(Tolua::Runtime INTERFACE ${TOLUA_RUNTIME} PkgConfig::luajit)
