#pragma once

#include "common/LocaleObserver.h"
#include "padkit/browse/BrowseObserver.h"
#include "padkit/browse/IBrowseCommandDispatcher.h"
#include "padkit/ui/ValueAnimator.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace common
{
class AppSettings;
}

namespace padkit::browse
{
class BankCollectionPage;
class SamplePage;

/** The lower editor area: the bank collection in a drawer that slides open
    and shut, the strip that opens it, and SAMPLE BROWSE beside them.

    The drawer's state persists in the settings when an animation ends; a
    bank dragged over the closed strip opens it. Message thread only. */
class BrowseView : public juce::Component,
                   public juce::Button::Listener,
                   public common::LocaleObserver
{
public:
    class DroppableDrawableButton;

    /** Settings key: whether the drawer is open. */
    static const juce::Identifier PidBankCollectionOpen;

    static constexpr int drawerWidth = 384;
    static constexpr int buttonWidth = 24;
    static constexpr int animationMs = 500;

    /** A null settings pointer means the application's settings. */
    explicit BrowseView (IBrowseCommandDispatcher& dispatcher, common::AppSettings* settings = nullptr);
    ~BrowseView() override;

    BrowseObserver* getBankCollectionPage() const;
    BankCollectionPage& getCollectionPage() noexcept { return *bankCollectionPage; }
    SamplePage& getSamplePage() noexcept { return *samplePage; }
    juce::DrawableButton& getOpenCloseButton() noexcept;
    padkit::ui::ValueAnimator& getAnimator() noexcept { return animator; }
    bool isOpen() const noexcept { return open; }

    void onLanguageChanged() override;
    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    common::AppSettings* const settings;
    std::unique_ptr<SamplePage> samplePage;
    std::unique_ptr<BankCollectionPage> bankCollectionPage;
    std::unique_ptr<DroppableDrawableButton> openCloseButton;
    padkit::ui::ValueAnimator animator;
    bool open = false;

    common::AppSettings& getSettings() const;
    void placeDrawer (juce::Rectangle<int> drawerBounds);
    void animationCompleted();
    void updateButtonTooltip();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowseView)
};
} // namespace padkit::browse
