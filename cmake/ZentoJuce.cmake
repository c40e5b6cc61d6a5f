# The JUCE modules are compiled once into one static library that every
# target links; its include paths and definitions are re-exported.
add_library(zento_juce STATIC)

target_link_libraries(zento_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_audio_utils
        juce::juce_cryptography
    PUBLIC
        juce::juce_recommended_config_flags)

target_compile_definitions(zento_juce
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
target_include_directories(zento_juce SYSTEM INTERFACE
    $<TARGET_PROPERTY:zento_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(zento_juce INTERFACE
    $<TARGET_PROPERTY:zento_juce,COMPILE_DEFINITIONS>)

# JUCE 7.0.5 still calls a curl function that the system libcurl deprecates;
# that is the framework's business, not a finding in our code.
target_compile_options(zento_juce PRIVATE -Wno-deprecated-declarations)

# Debian's JUCE uses the system codecs instead of bundled copies.
pkg_check_modules(ZENTO_JUCE_SYSLIBS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisenc vorbisfile ogg libcurl libpng libjpeg zlib)
target_link_libraries(zento_juce PUBLIC PkgConfig::ZENTO_JUCE_SYSLIBS)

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
            set_source_files_properties("${_src}" TARGET_DIRECTORY zento_juce
                PROPERTIES COMPILE_OPTIONS "-fno-sanitize=shift-base")
        endif()
    endforeach()
endif()
