#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** Opens a file or folder with the desktop's handler (xdg-open), started with
    an argument vector: a name that came from outside never reaches a shell,
    and nothing is executed by us. */
class DesktopLauncher
{
public:
    /** True when the handler could be started. */
    static bool open (const juce::File& fileOrFolder);

    DesktopLauncher() = delete;
};
} // namespace common
