/*
 * Starts xdg-open on an existing path, passed as an argument without any shell.
 */
#include "common/DesktopLauncher.h"

namespace common
{
bool DesktopLauncher::open (const juce::File& fileOrFolder)
{
    juce::ChildProcess process;
    return fileOrFolder.exists() && process.start (juce::StringArray{ "xdg-open", fileOrFolder.getFullPathName() }, 0);
}
} // namespace common
