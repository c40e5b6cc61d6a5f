# The two sides of the code. The core (data set, service, view models, command
# objects, error codes, timing maths, the tools below them) opens no window and
# is all that zento8 links; the GUI side (views, dialogs, look and feel, the
# editor root, the application shell) is built on top of it. A core file may
# include only core files and the framework modules of the core.
#
# The split is by file, not by folder: each rule below is a regular expression
# over a path relative to Source/. The core rules are tried first, then the GUI
# rules; a file no rule names takes the default of its area (the first folder).
# Name new files after these patterns and they land on the right side with no
# list to edit; docs/ARCHITECTURE.md explains the rules, scripts/check-layers
# enforces them.

# Framework modules of each side (ZentoJuce.cmake builds one library per side).
set(ZENTO_JUCE_CORE_MODULES
    juce_core
    juce_events
    juce_data_structures
    juce_audio_basics
    juce_audio_devices
    juce_audio_formats
    juce_cryptography)
set(ZENTO_JUCE_GUI_MODULES
    juce_graphics
    juce_gui_basics
    juce_gui_extra
    juce_audio_processors
    juce_audio_utils)

set(ZENTO_CORE_FILE_RULES
    "^padkit/(dataset|service)/"
    "ViewModel[^/]*$"
    "(Cmd|Command)\\.h$"
    "/(I[A-Za-z]*Dispat[a-z]*er|[A-Za-z]*Observer|[A-Za-z]*InfoData)\\.h$"
    # Core files in a GUI folder.
    "^padkit/ui/MessageType\\.h$")

set(ZENTO_GUI_FILE_RULES
    "^padkit/ui/"
    "^padkit/.*(View|Component|Panel|Window|Dialog|LookAndFeel|SvgImages)[^/]*$"
    # GUI files in a core area.
    "^common/updater/Updater\\.")

# The side of a file that no rule names, per area.
set(ZENTO_LAYER_DEFAULT_common core)
set(ZENTO_LAYER_DEFAULT_cli core)
set(ZENTO_LAYER_DEFAULT_padkit gui)
set(ZENTO_LAYER_DEFAULT_preferences gui)

function(_zento_matches_any path out)
    foreach(rule IN LISTS ARGN)
        if(path MATCHES "${rule}")
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

# zento_layer_of(PATH OUT): sets OUT to "core" or "gui" for a path relative to Source/.
function(zento_layer_of path out)
    _zento_matches_any("${path}" is_core ${ZENTO_CORE_FILE_RULES})
    _zento_matches_any("${path}" is_gui ${ZENTO_GUI_FILE_RULES})
    string(REGEX MATCH "^[^/]+" area "${path}")
    if(is_core)
        set(${out} core PARENT_SCOPE)
    elseif(is_gui)
        set(${out} gui PARENT_SCOPE)
    elseif(area AND DEFINED ZENTO_LAYER_DEFAULT_${area})
        set(${out} ${ZENTO_LAYER_DEFAULT_${area}} PARENT_SCOPE)
    else()
        # The application shell (Source/*.cpp) and anything unknown.
        set(${out} gui PARENT_SCOPE)
    endif()
endfunction()
