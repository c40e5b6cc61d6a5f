#include "padkit/ui/AreaHeader.h"

#include "padkit/PadkitLookAndFeel.h"

namespace padkit::ui
{
AreaHeader::AreaHeader (const char* leftSvg, const char* rightSvg)
    : left (padkit::LookAndFeel::makeDrawable (juce::String::fromUTF8 (leftSvg)))
    , right (padkit::LookAndFeel::makeDrawable (juce::String::fromUTF8 (rightSvg)))
{
}

void AreaHeader::paint (juce::Graphics& g, int width) const
{
    if (right != nullptr)
        right->drawAt (g, (float) (width - rightWidth), 0.0f, 1.0f);
    if (left != nullptr)
        left->drawAt (g, 0.0f, 0.0f, 1.0f);

    // Wider than the two images: the band of the right image runs on over the
    // gap, as in the bank list, so the header reads as one piece at any width.
    // A black block at the top of the gap would stand out as a notch, since
    // the images' band lies lower.
    const auto gap = width - leftWidth - rightWidth;
    if (right != nullptr && gap > 0)
        right->draw (g, 1.0f, juce::AffineTransform::scale ((float) gap / (float) rightWidth, 1.0f).translated ((float) leftWidth, 0.0f));
}
} // namespace padkit::ui
