# zento_add_area_library(NAME DIR [EXCLUDE_DIRS dir...] [LINK lib...])
# Every .cpp below DIR (minus the excluded subfolders) belongs to the area's
# static library, so adding a class to an area needs no change here.
function(zento_add_area_library name dir)
    cmake_parse_arguments(ARG "" "" "EXCLUDE_DIRS;LINK" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    foreach(ex IN LISTS ARG_EXCLUDE_DIRS)
        list(FILTER sources EXCLUDE REGEX "^${dir}/${ex}/")
    endforeach()
    if(NOT sources)
        # An area not yet written still gives a library, so dependents link.
        set(sources "${CMAKE_BINARY_DIR}/generated/empty_${name}.cpp")
        file(WRITE "${sources}" "// Intentionally empty.\n")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/Source")
    target_link_libraries(${name} PUBLIC zento_juce ${ARG_LINK} PRIVATE zento_warnings)
endfunction()
