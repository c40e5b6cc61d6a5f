/*
 * Paints a slot row's loop or one-shot mark from two drawables and keeps the tooltip in step with
 * the loop flag and the enabled state. A disabled cell shows only its border and no tooltip.
 */
#include "padkit/slot/LoopColumnCustomComponent.h"

#include "padkit/PadkitLookAndFeel.h"
#include "padkit/slot/SlotSvgImages.h"

namespace padkit::slot
{
LoopColumnCustomComponent::LoopColumnCustomComponent (juce::TableListBox* owner)
    : ColumnCustomComponent (owner)
    , oneShotImage (padkit::LookAndFeel::makeDrawable (SvgImages::oneShot))
    , loopImage (padkit::LookAndFeel::makeDrawable (SvgImages::loop))
{
    updateTooltip();
}

LoopColumnCustomComponent::~LoopColumnCustomComponent() = default;

void LoopColumnCustomComponent::setLoop (bool shouldLoop)
{
    // An unchanged flag costs neither a tooltip rebuild nor a repaint.
    if (shouldLoop == loop)
        return;

    loop = shouldLoop;
    updateTooltip();
    getContent().repaint();
}

void LoopColumnCustomComponent::updateTooltip()
{
    setTooltip (isEnabled() ? (loop ? TRANS ("Loop") : TRANS ("1Shot")) : juce::String());
}

void LoopColumnCustomComponent::enablementChanged()
{
    updateTooltip();
    getContent().repaint();
}

void LoopColumnCustomComponent::paintColumn (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colour (0xff232323));
    // Starting at -1 and two pixels taller pushes the top and bottom edges outside the cell, so
    // only the side lines show.
    g.drawRect (0, -1, width, height + 2);

    if (! isEnabled())
        return;

    // The mark is centred in the cell at a fixed markWidth by markHeight size.
    const auto area = juce::Rectangle<int> (markWidth, markHeight).withCentre ({ width / 2, height / 2 }).toFloat();
    if (auto* image = loop ? loopImage.get() : oneShotImage.get())
        image->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}
} // namespace padkit::slot
