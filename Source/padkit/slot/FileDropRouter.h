#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace padkit::slot
{
/** What a slot row or a pad does with dropped files: one audio file is
    assigned as ever; several files or a folder fill the slot and the ones
    after it. Before anything with audio is replaced the user is asked once
    (as the preferences say), never once per slot. Message thread. */
class FileDropRouter
{
public:
    struct Actions
    {
        std::function<bool (int slot)> slotHasAudio;
        std::function<void (const juce::File&)> assignOne;
        std::function<void (const juce::StringArray&)> assignMany;
    };

    static void route (const juce::StringArray& paths, int slot, const Actions& actions);

    /** The paths a drag from a sample tree stands for: the unique names of
        its selected rows, in the tree's order. */
    static juce::StringArray getSelectedPaths (const juce::TreeView& tree);

    FileDropRouter() = delete;
};
} // namespace padkit::slot
