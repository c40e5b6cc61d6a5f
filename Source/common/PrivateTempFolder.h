#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** A folder for transient copies (the clipboard's sample copies) that only
    this user can enter.

    A fixed folder under the shared temporary directory would be the same for
    every user of the machine: another user could create it first, then read
    or replace what is written there. So the folder lies in the user's own
    runtime directory ($XDG_RUNTIME_DIR) when there is one, else under the
    shared temporary directory with the user's id in its name. It is created
    with mode 0700, and before every use it must be a real folder (not a
    link), owned by this user and closed to others; a folder that another user
    owns is refused, never used or changed.
*/
class PrivateTempFolder
{
public:
    /** The folder named `name` in the user's runtime directory, or
        `name-<uid>` under the shared temporary directory; created if needed.
        An invalid file when it cannot be made private. */
    static juce::File get (const juce::String& name);

    /** Creates `folder` with mode 0700, or checks the one that is there: a
        folder (not a link) owned by this user; a folder of ours that others
        may enter is closed first. False when the folder cannot be used. */
    static bool makePrivate (const juce::File& folder);

private:
    PrivateTempFolder() = delete;
};
} // namespace common
