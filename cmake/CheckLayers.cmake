# cmake -P cmake/CheckLayers.cmake: fails when a core file (cmake/ZentoLayers.cmake)
# includes a GUI file of the project or a GUI module of the framework. Run by
# scripts/check-layers; the link of zento8, which has no GUI module, catches
# what an include line cannot show.
cmake_minimum_required(VERSION 3.22)

get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
include(ZentoLayers)

set(source_root "${root}/Source")
file(GLOB_RECURSE files RELATIVE "${source_root}"
    "${source_root}/*.cpp" "${source_root}/*.h")

set(violations 0)
foreach(file IN LISTS files)
    zento_layer_of("${file}" layer)
    if(NOT layer STREQUAL "core")
        continue()
    endif()

    file(STRINGS "${source_root}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" included "${line}")
        set(reason "")

        if(included MATCHES "^(juce_[a-z_]+)/")
            set(module "${CMAKE_MATCH_1}")
            if(NOT module IN_LIST ZENTO_JUCE_CORE_MODULES)
                set(reason "the framework module ${module}, which is not in the core")
            endif()
        elseif(EXISTS "${source_root}/${included}" AND NOT IS_DIRECTORY "${source_root}/${included}")
            zento_layer_of("${included}" included_layer)
            if(NOT included_layer STREQUAL "core")
                set(reason "a GUI file")
            endif()
        endif()

        if(reason)
            message(NOTICE "Source/${file}: includes ${included}: ${reason}")
            math(EXPR violations "${violations} + 1")
        endif()
    endforeach()
endforeach()

if(violations GREATER 0)
    message(FATAL_ERROR "${violations} include(s) from the core to the GUI side; see docs/ARCHITECTURE.md, \"Two libraries\".")
endif()
