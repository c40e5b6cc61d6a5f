#pragma once

#include "common/ClockTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::ui
{
/** The one message bubble: shows a laid-out text for a while, then fades out
    and tells its listener (the message manager) that it has finished. */
class BubbleMessageComponent : public juce::Component,
                               public common::ClockTimer,
                               public juce::ChangeBroadcaster
{
public:
    explicit BubbleMessageComponent (int fadeOutLengthMs);
    ~BubbleMessageComponent() override;

    void showAt (const juce::Rectangle<int>& area, const juce::AttributedString& text, int numMillisecondsBeforeRemoving, bool removeWhenMouseClicked, bool deleteSelfAfterUse);

    void init (int numMillisecondsBeforeRemoving, bool removeWhenMouseClicked, bool deleteSelfAfterUse);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    bool hasIcon() const noexcept { return icon != nullptr; }

private:
    void finish (bool fade);
    int nextTickMs() const;

    const int fadeOutLength;
    int mouseClickCounter = 0;
    juce::TextLayout textLayout;
    double expiryTime = 0.0;
    bool deleteAfterUse = false;
    std::unique_ptr<juce::Drawable> icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BubbleMessageComponent)
};
} // namespace padkit::ui
