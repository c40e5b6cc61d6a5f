#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::browse
{
/** The guards the sample pages put on a tree's context menu: a right-button
    release near its press, over a row. */
struct SampleTreeMenu
{
    static constexpr int maxClickDistance = 5;

    /** The row under a right-click of the tree, or null when the event is no
        such click. */
    static juce::TreeViewItem* itemForRightClick (juce::TreeView& tree, const juce::MouseEvent& e);

    SampleTreeMenu() = delete;
};
} // namespace padkit::browse
