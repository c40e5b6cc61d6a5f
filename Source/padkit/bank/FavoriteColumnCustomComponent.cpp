#include "padkit/bank/FavoriteColumnCustomComponent.h"

#include "padkit/bank/BankSvgImages.h"
#include "padkit/bank/BankView.h"

namespace padkit::bank
{
namespace
{
    std::unique_ptr<juce::Drawable> makeImage (const char* svg, const char* from = nullptr, const char* to = nullptr)
    {
        auto text = juce::String::fromUTF8 (svg);
        if (from != nullptr)
            text = text.replace (from, to);

        if (const auto xml = juce::parseXML (text))
            return juce::Drawable::createFromSVG (*xml);

        return {};
    }
} // namespace

FavoriteColumnCustomComponent::FavoriteColumnCustomComponent (BankView& viewToUse)
    : juce::DrawableButton ("favorite", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize)
    , view (viewToUse)
{
    const auto normal = makeImage (SvgImages::favorite);
    const auto over = makeImage (SvgImages::favorite, "#555555", "#5D5D5D");
    const auto down = makeImage (SvgImages::favorite, "#555555", "#717171");
    const auto on = makeImage (SvgImages::favoriteOn);
    setImages (normal.get(), over.get(), down.get(), nullptr, on.get());

    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void FavoriteColumnCustomComponent::clicked()
{
    view.onFavoriteClicked (row);
}
} // namespace padkit::bank
