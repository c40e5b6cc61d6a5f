/*
 * Builds the favourite star from SVG images and reports each click, with the star's row, to the
 * view, which decides what the click does.
 */
#include "padkit/bank/FavoriteColumnCustomComponent.h"

#include "padkit/PadkitLookAndFeel.h"
#include "padkit/bank/BankSvgImages.h"
#include "padkit/bank/BankView.h"

namespace padkit::bank
{
FavoriteColumnCustomComponent::FavoriteColumnCustomComponent (BankView& viewToUse)
    : juce::DrawableButton ("favorite", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize)
    , view (viewToUse)
{
    const auto normal = padkit::LookAndFeel::makeDrawable (SvgImages::favorite);
    // Hover and pressed states recolour the plain star with two different shades. No disabled
    // image is given (nullptr), and the toggled-on state uses the lit star.
    const auto over = padkit::LookAndFeel::makeRecoloured (SvgImages::favorite, "#555555", "#5D5D5D");
    const auto down = padkit::LookAndFeel::makeRecoloured (SvgImages::favorite, "#555555", "#717171");
    const auto on = padkit::LookAndFeel::makeDrawable (SvgImages::favoriteOn);
    setImages (normal.get(), over.get(), down.get(), nullptr, on.get());

    // Both backgrounds are transparent, so only the star shows over the row.
    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // The star never takes keyboard focus, so clicking it leaves focus where it was.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void FavoriteColumnCustomComponent::clicked()
{
    // row stays -1 until setRow is called, and the view receives whatever value is set.
    view.onFavoriteClicked (row);
}
} // namespace padkit::bank
