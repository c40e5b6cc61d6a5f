#include "padkit/slot/LoopColumnCustomComponent.h"

#include "padkit/slot/SlotSvgImages.h"

namespace padkit::slot
{
namespace
{
    std::unique_ptr<juce::Drawable> parseSvg (const char* svg)
    {
        if (const auto xml = juce::parseXML (juce::String::fromUTF8 (svg)))
            return juce::Drawable::createFromSVG (*xml);
        return {};
    }
} // namespace

LoopColumnCustomComponent::LoopColumnCustomComponent (juce::TableListBox* owner)
    : ColumnCustomComponent (owner)
    , oneShotImage (parseSvg (SvgImages::oneShot))
    , loopImage (parseSvg (SvgImages::loop))
{
    updateTooltip();
}

LoopColumnCustomComponent::~LoopColumnCustomComponent() = default;

void LoopColumnCustomComponent::setLoop (bool shouldLoop)
{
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
    g.drawRect (0, -1, width, height + 2);

    if (! isEnabled())
        return;

    const auto area = juce::Rectangle<int> (markWidth, markHeight).withCentre ({ width / 2, height / 2 }).toFloat();
    if (auto* image = loop ? loopImage.get() : oneShotImage.get())
        image->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}
} // namespace padkit::slot
