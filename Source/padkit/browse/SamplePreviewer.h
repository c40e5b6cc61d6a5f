#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::browse
{
/** What the factory and the user sample pages share about previews: playing
    a browsed file through the preview player, Space on the selected file,
    and stopping a preview when the selection or the focus moves away.

    It remembers only the file it last played, so a preview that something
    else started (a pad, the detail view) is never stopped from here.
    Message thread only. */
class SamplePreviewer
{
public:
    /** Plays a file from its start, loading it first if the player holds another. */
    void loadAndPlay (const juce::File& file);

    /** Follows the Space key; on a press, toggles the selected file of the
        tree (pause or resume the file already loaded, else play it). Returns
        false when the key's state did not change, so the caller may pass the
        event on. */
    bool spaceKeyStateChanged (const juce::TreeView& tree);

    /** Stops the player if it is playing the file this page last played. */
    void stopOwnPreview();

    const juce::File& getLastPreviewedFile() const noexcept { return lastPreviewedFile; }

    /** +1 dB, so that browsing sounds as loud as the device. */
    static float previewGain();

private:
    juce::File lastPreviewedFile;
    bool spaceDown = false;
};
} // namespace padkit::browse
