# How every target is compiled and linked. The flags are global so that all targets can share precompiled headers.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

# No fused multiply-add: results must agree between x86-64 and ARM.
add_compile_options(-Wall -Wextra -ffp-contract=off -fPIC -fvisibility=hidden -fvisibility-inlines-hidden
    -ffunction-sections -fdata-sections -pthread)
add_link_options(-pthread LINKER:--gc-sections)

if(CMAKE_CROSSCOMPILING)
    # The cross compiler knows mold only as the `ld` of its own folder.
    add_link_options(-B/usr/libexec/mold)
else()
    add_link_options(-fuse-ld=mold)
endif()

if(SELKOR_SANITIZERS)
    add_compile_options(-fsanitize=${SELKOR_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${SELKOR_SANITIZERS})
endif()
if(SELKOR_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
        add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    endif()
endif()
