#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::ui
{
/** The title strip across the top of an editor area: the title tab at the
    left, the band at the right, and between them, when the area is wider
    than both, the band stretched to join them. */
class AreaHeader
{
public:
    AreaHeader (const char* leftSvg, const char* rightSvg);

    void paint (juce::Graphics& g, int width) const;

    static constexpr int leftWidth = 137;
    static constexpr int rightWidth = 276;

private:
    std::unique_ptr<juce::Drawable> left, right;

    JUCE_DECLARE_NON_COPYABLE (AreaHeader)
};
} // namespace padkit::ui
