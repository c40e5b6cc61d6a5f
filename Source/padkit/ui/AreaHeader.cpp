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

    if (width >= leftWidth + rightWidth + 1)
    {
        g.setColour (juce::Colours::black);
        g.fillRect (leftWidth, 0, width - leftWidth - rightWidth, 11);
        g.setColour (juce::Colour (0xffdc6f02));
        g.drawLine ((float) leftWidth, 11.5f, (float) (width - rightWidth), 11.5f, 1.0f);
    }
}
} // namespace padkit::ui
