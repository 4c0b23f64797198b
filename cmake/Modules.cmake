# Modules, and the helpers that find their files.

# selkor_glob(<variable> <folder>): the C++ sources below a folder.
function(selkor_glob variable folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# selkor_precompiled(<name> <header>...): a precompiled header for other targets to REUSE_FROM.
function(selkor_precompiled name)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/empty.cpp)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

set(SELKOR_STANDARD_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <deque> <functional> <list> <map> <memory> <mutex>
    <optional> <set> <span> <string> <string_view> <unordered_map> <utility> <vector>)
selkor_precompiled(standard-headers ${SELKOR_STANDARD_HEADERS})

# selkor_objects(<name> <source>...): an object library whose objects reach whatever links it, however indirectly.
function(selkor_objects name)
    add_library(${name} OBJECT ${ARGN} ${PROJECT_BINARY_DIR}/empty.cpp)
    target_link_libraries(${name} INTERFACE $<TARGET_OBJECTS:${name}>)
    # Headers are all that a dependent needs, so it never waits for these objects to be compiled.
    set_target_properties(${name} PROPERTIES OPTIMIZE_DEPENDENCIES ON)
endfunction()

# selkor_module(<name> [STANDS_ON <module>...] [USES <library>...] [WITHOUT <sub-folder>...])
#
# Makes the current folder a module. It may include the modules that it stands on, and theirs.
function(selkor_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "STANDS_ON;USES;WITHOUT")
    selkor_glob(sources ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(folder IN LISTS arg_WITHOUT)
        list(FILTER sources EXCLUDE REGEX "/src/${name}/${folder}/")
    endforeach()

    set(below ${arg_STANDS_ON})
    foreach(module IN LISTS arg_STANDS_ON)
        if(NOT TARGET ${module})
            message(FATAL_ERROR "${name} cannot stand on ${module}, which is not below it")
        endif()
        get_target_property(further ${module} SELKOR_BELOW)
        list(APPEND below ${further})
    endforeach()
    list(REMOVE_DUPLICATES below)

    selkor_objects(${name} ${sources})
    set_target_properties(${name} PROPERTIES SELKOR_BELOW "${below}")
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_STANDS_ON} ${arg_USES})
    target_precompile_headers(${name} REUSE_FROM standard-headers)
endfunction()
