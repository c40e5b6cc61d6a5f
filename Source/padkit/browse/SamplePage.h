#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::browse
{
class FactorySamplePage;
class UserSamplePage;

/** SAMPLE BROWSE: the user's files or the factory samples, one at a time,
    switched by the USER/FACTORY toggle. The user's files show at every
    start; the choice is not stored. */
class SamplePage : public juce::Component,
                   public juce::Button::Listener
{
public:
    SamplePage();
    ~SamplePage() override;

    /** The toggle's tooltip in the current language. */
    void updateTooltip();

    juce::DrawableButton& getToggle() noexcept { return toggle; }
    FactorySamplePage& getFactoryPage() noexcept { return *factoryPage; }
    UserSamplePage& getUserPage() noexcept { return *userPage; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<juce::Drawable> header;
    std::unique_ptr<FactorySamplePage> factoryPage;
    std::unique_ptr<UserSamplePage> userPage;
    juce::DrawableButton toggle{ "userFactoryButton", juce::DrawableButton::ImageRaw };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplePage)
};
} // namespace padkit::browse
