/*
 * Builds the row that shows one search hit: paintItem draws the audio icon, then the file name
 * sized to its own text, then the parent folder's path dimmed in the space left over.
 */
#include "padkit/browse/SearchResultItem.h"

#include "padkit/browse/BrowseIcons.h"

namespace padkit::browse
{
SearchResultItem::SearchResultItem (const juce::File& f, const juce::String& description)
    : file (f)
    , dragDescription (description)
{
}

void SearchResultItem::paintItem (juce::Graphics& g, int width, int height)
{
    auto* tree = getOwnerView();

    // An item not yet attached to a tree has no colours to read, so nothing is drawn.
    if (tree == nullptr)
        return;

    if (isSelected())
        g.fillAll (tree->findColour (juce::DirectoryContentsDisplayComponent::highlightColourId));

    g.drawImageWithin (BrowseIcons::audioFile(), 2, 2, 28, height - 4, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    const auto textColour = tree->findColour (isSelected() ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                                           : juce::DirectoryContentsDisplayComponent::textColourId);
    auto area = juce::Rectangle<int> (32, 0, width - 36, height);
    const auto fontHeight = juce::jmax (14.0f, (float) height * 0.7f);

    g.setFont (juce::Font (fontHeight, isSelected() ? juce::Font::bold : juce::Font::plain));
    g.setColour (textColour);
    // The name gets its text width plus 12 px, capped at the area. With an area of 300 and a 120
    // px name, 132 px go to the name and 168 px remain for the folder.
    const auto nameWidth = juce::jmin (area.getWidth(), g.getCurrentFont().getStringWidth (file.getFileName()) + 12);
    g.drawText (file.getFileName(), area.removeFromLeft (nameWidth), juce::Justification::centredLeft, true);

    // Where it lies, dimmed: two files of one name are told apart by their folders.
    g.setFont (juce::Font (fontHeight * 0.8f));
    g.setColour (textColour.withMultipliedAlpha (0.55f));
    g.drawText (file.getParentDirectory().getFullPathName(), area, juce::Justification::centredLeft, true);
}
} // namespace padkit::browse
