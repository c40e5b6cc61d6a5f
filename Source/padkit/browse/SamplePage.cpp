/*
 * Builds both sample pages up front, with the user page shown and the factory page hidden. The
 * toggle's state chooses the page: each click removes one page from the children and adds the
 * other, so after any click only the shown page is a child. paint() draws the header, and
 * resized() places both pages below a 30-pixel strip.
 */
#include "padkit/browse/SamplePage.h"

#include "padkit/PadkitLookAndFeel.h"
#include "padkit/browse/BrowseSvgImages.h"
#include "padkit/browse/FactorySamplePage.h"
#include "padkit/browse/UserSamplePage.h"

namespace padkit::browse
{
SamplePage::SamplePage()
    : header (padkit::LookAndFeel::makeDrawable (SvgImages::header))
    , factoryPage (std::make_unique<FactorySamplePage>())
    , userPage (std::make_unique<UserSamplePage>())
{
    addAndMakeVisible (*userPage);
    addChildComponent (*factoryPage);

    const auto user = padkit::LookAndFeel::makeDrawable (SvgImages::user);
    const auto factory = padkit::LookAndFeel::makeDrawable (SvgImages::factory);
    // The user image shows while the toggle is off, and the factory image shows while it is on.
    toggle.setImages (user.get(), nullptr, nullptr, nullptr, factory.get());
    toggle.setButtonText ({});
    toggle.setEdgeIndent (4);
    // The on-colour matches the background, so the two states differ only by image.
    toggle.setColour (juce::DrawableButton::backgroundOnColourId, toggle.findColour (juce::DrawableButton::backgroundColourId));
    toggle.setClickingTogglesState (true);
    toggle.setWantsKeyboardFocus (false);
    toggle.addListener (this);
    addAndMakeVisible (toggle);

    updateTooltip();
}

// The listener is removed so the toggle keeps no pointer to this page.
SamplePage::~SamplePage() { toggle.removeListener (this); }

void SamplePage::updateTooltip()
{
    toggle.setTooltip (toggle.getToggleState() ? TRANS ("Click to view files on your computer.")
                                               : TRANS ("Click to view ZENTO-8's built-in sound sources."));
}

void SamplePage::buttonClicked (juce::Button*)
{
    // clickingTogglesState has already flipped the state, so true means the factory page is to be
    // shown.
    const auto showFactory = toggle.getToggleState();
    juce::Component* hide = showFactory ? static_cast<juce::Component*> (userPage.get()) : factoryPage.get();
    juce::Component* show = showFactory ? static_cast<juce::Component*> (factoryPage.get()) : userPage.get();

    hide->setVisible (false);
    // The hidden page is removed from the children as well, not only made invisible.
    removeChildComponent (hide);
    addAndMakeVisible (show);
    show->toFront (true);
    updateTooltip();
}

void SamplePage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (header != nullptr)
        header->drawAt (g, 0.0f, 5.0f, 1.0f);
}

void SamplePage::resized()
{
    // For example, a height of 500 gives pages 470 tall at y 30. jmax keeps the height at zero
    // when the page is shorter than 30.
    const auto pageArea = juce::Rectangle<int> (0, 30, getWidth(), juce::jmax (0, getHeight() - 30));
    factoryPage->setBounds (pageArea);
    userPage->setBounds (pageArea);
    toggle.setBounds (132, 0, 136, 24);
}
} // namespace padkit::browse
