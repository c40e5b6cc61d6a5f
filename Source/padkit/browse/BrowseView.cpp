/*
 * Lays out the lower editor area as a sliding drawer holding the bank collection, a strip button
 * at the drawer's right edge and the sample page beside it. A click on the strip flips the open
 * flag and starts the animator. Each animation step moves the drawer through placeDrawer, and the
 * button and the sample page follow its right edge. Only when the animation completes are the
 * page's enabled state, the button's toggle, its tooltip and the saved setting brought into line
 * with the flag, so a click during a run reverses it and nothing is saved until it ends.
 */
#include "padkit/browse/BrowseView.h"

#include "common/AppSettings.h"
#include "padkit/browse/BankCollectionPage.h"
#include "padkit/browse/BrowseSvgImages.h"
#include "padkit/browse/SamplePage.h"
#include "padkit/ui/DragDescription.h"

namespace padkit::browse
{
const juce::Identifier BrowseView::PidBankCollectionOpen ("BankCollectionOpen");

namespace
{
    // Returns null when the SVG text fails to parse or load.
    std::unique_ptr<juce::Drawable> stripImage (const char* svg)
    {
        const auto xml = juce::parseXML (juce::String::fromUTF8 (svg));
        if (xml == nullptr)
            return {};

        auto drawable = juce::Drawable::createFromSVG (*xml);
        if (drawable == nullptr)
            return {};

        // The strip hangs from the top of the button, centred across it.
        const auto bounds = drawable->getDrawableBounds();
        // Centres the drawing across the button's width, 10 pixels from the top, at its own size.
        drawable->setTransformToFit ({ ((float) BrowseView::buttonWidth - bounds.getWidth()) / 2.0f, 10.0f, bounds.getWidth(), bounds.getHeight() },
                                     juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize);
        return drawable;
    }
} // namespace

//==============================================================================
/** The drawer's strip: a bank dragged over it while the drawer is shut
    opens the drawer, as the user would by clicking. */
class BrowseView::DroppableDrawableButton : public juce::DrawableButton,
                                            public juce::DragAndDropTarget
{
public:
    DroppableDrawableButton()
        : juce::DrawableButton ("openCloseButton", juce::DrawableButton::ImageRaw)
    {
    }

    bool isInterestedInDragSource (const SourceDetails& details) override
    {
        // Accepts only drags whose description starts with the bank prefix; anything else dragged
        // over the strip is ignored.
        return details.description.toString().startsWith (padkit::ui::DragDescription::bankPrefix);
    }

    void itemDragEnter (const SourceDetails&) override
    {
        // Opens only a shut drawer, through a normal click, so the animation and settings follow
        // the usual path; an open drawer is left alone.
        if (! getToggleState())
            triggerClick();
    }

    // A drop on the strip does nothing; the entering drag only opens the drawer.
    void itemDropped (const SourceDetails&) override {}
};

//==============================================================================
BrowseView::BrowseView (IBrowseCommandDispatcher& dispatcher, common::AppSettings* settingsToUse)
    : settings (settingsToUse)
    , samplePage (std::make_unique<SamplePage>())
    , bankCollectionPage (std::make_unique<BankCollectionPage> (dispatcher))
    , openCloseButton (std::make_unique<DroppableDrawableButton>())
    , animator (*this)
{
    addAndMakeVisible (*samplePage);
    addAndMakeVisible (*bankCollectionPage);

    const auto openImage = stripImage (SvgImages::collectionOpen);
    const auto closeImage = stripImage (SvgImages::collectionClose);
    // The open drawing is the normal image and the close drawing the toggled-on one, so the strip
    // shows the action a click would take.
    openCloseButton->setImages (openImage.get(), nullptr, nullptr, nullptr, closeImage.get());
    openCloseButton->setButtonText ({});
    openCloseButton->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::black);
    openCloseButton->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::black);
    openCloseButton->setWantsKeyboardFocus (false);
    openCloseButton->addListener (this);
    addAndMakeVisible (*openCloseButton);

    animator.setDurationMs (animationMs);
    animator.setEasing (padkit::ui::ValueAnimator::Easing::easeInOutCubic);
    animator.onValueChanged = [this] (float p)
    {
        // The animator runs from 0 to 1 in both directions; closing uses 1 - p, so a close at p =
        // 0.25 places the drawer at 0.75 of its width.
        const auto k = juce::jlimit (0.0f, 1.0f, open ? p : 1.0f - p);
        // The drawer keeps its full width and slides left off the view: at k = 0.5 its x is -192,
        // its right edge and the strip are at 192.
        placeDrawer ({ juce::roundToInt (k * (float) drawerWidth - (float) drawerWidth), 0, drawerWidth, getHeight() });
        repaint();
    };
    animator.onComplete = [this]
    { animationCompleted(); };

    // The saved state is restored without animating; resized() then places the drawer fully open
    // or shut.
    open = (bool) getSettings().getProperty (PidBankCollectionOpen, false);
    bankCollectionPage->setEnabled (open);
    openCloseButton->setToggleState (open, juce::dontSendNotification);
    updateButtonTooltip();
}

BrowseView::~BrowseView()
{
    // Stopped first, so no step or completion callback reaches a view being torn down.
    animator.stop();
    openCloseButton->removeListener (this);
}

common::AppSettings& BrowseView::getSettings() const
{
    // A null settings pointer falls back to the application's shared settings.
    return settings != nullptr ? *settings : *common::AppSettingsSingleton::getInstance();
}

BrowseObserver* BrowseView::getBankCollectionPage() const { return bankCollectionPage.get(); }
juce::DrawableButton& BrowseView::getOpenCloseButton() noexcept { return *openCloseButton; }

void BrowseView::updateButtonTooltip()
{
    openCloseButton->setTooltip (openCloseButton->getToggleState() ? TRANS ("Hide BANK COLLECTION") : TRANS ("Show BANK COLLECTION"));
}

void BrowseView::onLanguageChanged()
{
    updateButtonTooltip();
    bankCollectionPage->updateTooltip();
    samplePage->updateTooltip();
}

void BrowseView::buttonClicked (juce::Button* button)
{
    if (button != openCloseButton.get())
        return;

    // A click during a run turns the drawer round: the new run starts from
    // the far end of its own direction.
    open = ! open;
    // The toggle state, tooltip and saved setting still show the old state until
    // animationCompleted runs.
    animator.start();
}

void BrowseView::animationCompleted()
{
    bankCollectionPage->setEnabled (open);
    openCloseButton->setToggleState (open, juce::dontSendNotification);
    updateButtonTooltip();
    // Saved only here, so an animation that never finishes is not recorded.
    getSettings().setProperty (PidBankCollectionOpen, open);
}

void BrowseView::placeDrawer (juce::Rectangle<int> drawerBounds)
{
    bankCollectionPage->setBounds (drawerBounds);
    openCloseButton->setBounds (bankCollectionPage->getRight(), 0, buttonWidth, getHeight());
    // The sample page starts 20 pixels right of the strip and gets the rest of the width, never
    // less than zero.
    const auto sampleX = openCloseButton->getRight() + 20;
    samplePage->setBounds (sampleX, 0, juce::jmax (0, getWidth() - sampleX), getHeight());
}

// Places the drawer without animation, fully open or fully shut as the flag says.
void BrowseView::resized() { placeDrawer ({ 0, 0, open ? drawerWidth : 0, getHeight() }); }

void BrowseView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colour (0xff333333));
    // The divider runs one pixel right of the strip, in the gap before the sample page.
    g.drawVerticalLine (openCloseButton->getRight() + 1, 0.0f, (float) getHeight());
}
} // namespace padkit::browse
