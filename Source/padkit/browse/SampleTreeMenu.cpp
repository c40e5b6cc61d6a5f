/*
 * Turns a mouse event into the tree row it right-clicked, rejecting other buttons and presses
 * dragged beyond maxClickDistance pixels.
 */
#include "padkit/browse/SampleTreeMenu.h"

namespace padkit::browse
{
juce::TreeViewItem* SampleTreeMenu::itemForRightClick (juce::TreeView& tree, const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || e.getDistanceFromDragStart() > maxClickDistance)
        return nullptr;

    const auto position = e.getEventRelativeTo (&tree).getPosition();
    return tree.getItemAt (position.y);
}
} // namespace padkit::browse
