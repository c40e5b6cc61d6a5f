#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace padkit::slot_detail
{
/** The tempo estimated from the slot's playback range, offered beside the
    BPM: "≈ 124.00 BPM" with a "Use" button, "No beat" when there is none,
    and a "2x" or "1/2x" button when the estimate lies outside the tempi most
    music is written in and its double or half is likely what was meant.

    Nothing changes until the user accepts a value. Asking for an estimate
    is left to the host (onRequest); requestSoon() waits for the range to
    settle first, so a run of edits costs one analysis. Message thread only. */
class BpmEstimateComponent : public juce::Component,
                             private juce::Timer
{
public:
    BpmEstimateComponent();
    ~BpmEstimateComponent() override;

    /** Asks the host to start an estimate; its answer comes to showEstimate(). */
    std::function<void()> onRequest;

    /** The user accepted this BPM. */
    std::function<void (double bpm)> onUse;

    /** Forgets the estimate and asks for a new one once no further request
        has come for debounceMs. */
    void requestSoon();

    /** Forgets the estimate and asks for none (a slot without audio). */
    void clear();

    /** The host's answer: a tempo, or nullopt when the audio has no beat. */
    void showEstimate (std::optional<double> bpm);

    /** The estimate shown, if any (nothing while one is on its way). */
    std::optional<double> getEstimate() const noexcept { return estimate; }

    /** The double or half offered beside the estimate, if any. */
    std::optional<double> getSuggestion() const noexcept { return suggestion; }

    bool isWaiting() const noexcept { return waiting; }

    juce::Label& getLabel() noexcept { return label; }
    juce::DrawableButton& getUseButton() noexcept { return useButton; }
    juce::DrawableButton& getSuggestionButton() noexcept { return suggestionButton; }

    /** "≈ 124.00 BPM". */
    static juce::String formatEstimate (double bpm);

    void updateTexts();
    void resized() override;

    static constexpr int debounceMs = 400;

private:
    void timerCallback() override;
    void refresh();

    juce::Label label{ "bpmEstimateLabel" };
    juce::DrawableButton useButton{ "useBpmEstimateButton", juce::DrawableButton::ImageFitted };
    juce::DrawableButton suggestionButton{ "bpmSuggestionButton", juce::DrawableButton::ImageFitted };

    std::optional<double> estimate, suggestion;
    bool waiting = false, answered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BpmEstimateComponent)
};
} // namespace padkit::slot_detail
