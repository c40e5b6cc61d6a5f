# The JUCE modules are compiled once, in two static libraries: zento_juce_core
# holds the modules without windows, which the command-line tool links alone;
# zento_juce adds the graphics and GUI modules on top of it for the editor.
# Include paths and definitions are re-exported to every dependent; the module
# lists are in ZentoLayers.cmake.
include(ZentoLayers)

add_library(zento_juce_core STATIC)
list(TRANSFORM ZENTO_JUCE_CORE_MODULES PREPEND "juce::" OUTPUT_VARIABLE _core_module_targets)
target_link_libraries(zento_juce_core
    PRIVATE ${_core_module_targets}
    PUBLIC juce::juce_recommended_config_flags)

target_compile_definitions(zento_juce_core
    PUBLIC
        JUCER_ENABLE_GPL_MODE=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_STANDALONE_APPLICATION=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_APPLICATION_NAME_STRING="${ZENTO_APP_NAME}"
        JUCE_APPLICATION_VERSION_STRING="${ZENTO_APP_VERSION}")

# As system headers: the framework's own code is not held to our warning flags.
target_include_directories(zento_juce_core SYSTEM INTERFACE
    $<TARGET_PROPERTY:zento_juce_core,INCLUDE_DIRECTORIES>)
target_compile_definitions(zento_juce_core INTERFACE
    $<TARGET_PROPERTY:zento_juce_core,COMPILE_DEFINITIONS>)

# The GUI modules' own sources only: linking their framework targets would
# compile the core modules they depend on a second time.
add_library(zento_juce STATIC)
target_link_libraries(zento_juce PUBLIC zento_juce_core)
foreach(_module IN LISTS ZENTO_JUCE_GUI_MODULES)
    get_target_property(_sources juce::${_module} INTERFACE_SOURCES)
    get_target_property(_includes juce::${_module} INTERFACE_INCLUDE_DIRECTORIES)
    get_target_property(_definitions juce::${_module} INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(_links juce::${_module} INTERFACE_LINK_LIBRARIES)
    target_sources(zento_juce PRIVATE ${_sources})
    target_include_directories(zento_juce SYSTEM PUBLIC ${_includes})
    target_compile_definitions(zento_juce PUBLIC ${_definitions})
    foreach(_link IN LISTS _links)
        if(NOT _link IN_LIST ZENTO_JUCE_CORE_MODULES AND NOT _link IN_LIST ZENTO_JUCE_GUI_MODULES)
            target_link_libraries(zento_juce PUBLIC ${_link})
        endif()
    endforeach()
endforeach()

# JUCE 7.0.5 still calls a curl function that the system libcurl deprecates;
# that is the framework's business, not a finding in our code.
target_compile_options(zento_juce_core PRIVATE -Wno-deprecated-declarations)
target_compile_options(zento_juce PRIVATE -Wno-deprecated-declarations)

# Debian's JUCE uses the system codecs instead of bundled copies.
pkg_check_modules(ZENTO_JUCE_SYSLIBS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisenc vorbisfile ogg libcurl libpng libjpeg zlib)
target_link_libraries(zento_juce_core PUBLIC PkgConfig::ZENTO_JUCE_SYSLIBS)

# Warnings for the project's own code only.
add_library(zento_warnings INTERFACE)
target_link_libraries(zento_warnings INTERFACE juce::juce_recommended_warning_flags)
target_compile_options(zento_warnings INTERFACE -Werror=return-type)

# GCC 12's optimiser reports the iterator that JUCE's ListenerList keeps during
# a call as dangling, even from a system header (a known false positive).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    target_compile_options(zento_warnings INTERFACE -Wno-dangling-pointer)
endif()

# JUCE's FLAC reader scales samples by left-shifting negative values, which
# UBSan reports (well-defined since C++20 and on every compiler we use). Exempt
# only that check and only in the audio-formats module.
if(ZENTO_SANITIZERS)
    get_target_property(_juce_formats_sources juce::juce_audio_formats INTERFACE_SOURCES)
    foreach(_src IN LISTS _juce_formats_sources)
        if(_src MATCHES "juce_audio_formats\\.cpp$")
            set_source_files_properties("${_src}" TARGET_DIRECTORY zento_juce_core
                PROPERTIES COMPILE_OPTIONS "-fno-sanitize=shift-base")
        endif()
    endforeach()
endif()
