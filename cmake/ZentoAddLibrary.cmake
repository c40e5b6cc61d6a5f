include(ZentoLayers)

# zento_add_area_library(NAME DIR [EXCLUDE_DIRS dir...] [LINK lib...]
#                        [LAYER core|gui] [SPLIT])
# Every .cpp below DIR (minus the excluded subfolders) belongs to the area's
# static library, so adding a class to an area needs no change here. LAYER
# picks the framework library (core: the modules without windows; gui, the
# default: all of them). With SPLIT only the files of that layer are taken
# (ZentoLayers.cmake), so one area gives a core and a GUI library.
function(zento_add_area_library name dir)
    cmake_parse_arguments(ARG "SPLIT" "LAYER" "EXCLUDE_DIRS;LINK" ${ARGN})
    if(NOT ARG_LAYER)
        set(ARG_LAYER gui)
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    foreach(ex IN LISTS ARG_EXCLUDE_DIRS)
        list(FILTER sources EXCLUDE REGEX "^${dir}/${ex}/")
    endforeach()
    if(ARG_SPLIT)
        set(layer_sources "")
        foreach(source IN LISTS sources)
            file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/Source" "${source}")
            zento_layer_of("${relative}" layer)
            if(layer STREQUAL ARG_LAYER)
                list(APPEND layer_sources "${source}")
            endif()
        endforeach()
        set(sources ${layer_sources})
    endif()
    if(NOT sources)
        # An area not yet written still gives a library, so dependents link.
        set(sources "${CMAKE_BINARY_DIR}/generated/empty_${name}.cpp")
        file(WRITE "${sources}" "// Intentionally empty.\n")
    endif()
    if(ARG_LAYER STREQUAL "core")
        set(framework zento_juce_core)
    else()
        set(framework zento_juce)
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/Source")
    target_link_libraries(${name} PUBLIC ${framework} ${ARG_LINK} PRIVATE zento_warnings)
endfunction()
