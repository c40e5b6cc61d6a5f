#pragma once

#include "common/LocaleObserver.h"
#include "padkit/slot_detail/BpmEstimateComponent.h"
#include "padkit/slot_detail/GainSliderComp.h"
#include "padkit/slot_detail/ISlotDetailCommandDispathcer.h"
#include "padkit/slot_detail/SlotDetailObserver.h"
#include "padkit/slot_detail/TimeSliderComp.h"
#include "padkit/ui/AreaHeader.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::slot_detail
{
class AudioThumbnailComponent;

/** The SLOT EDIT area: the selected slot's waveform with its range markers,
    the range as typed times, a preview of the range, one-shot or loop, gain,
    BPM and beats, and the BPM calculation with its guide; and the editing
    aids: trimming the range to the sound, normalising the gain, markers that
    snap to zero crossings and a tempo estimate to accept as the BPM.

    It shows what the slot detail view model pushes and turns gestures into the
    model's commands; the service checks every value. What it does itself is
    preview the range through the preview player, ask for a BPM before
    looping a slot that has none, and find the zero crossing a snapped marker
    moves to.

    Message thread only. */
class SlotDetailView : public juce::Component,
                       public SlotDetailObserver,
                       public juce::Button::Listener,
                       public juce::Slider::Listener,
                       public juce::Label::Listener,
                       public juce::ComboBox::Listener,
                       public juce::ChangeListener,
                       public common::LocaleObserver
{
public:
    /** Plays or stops the slot's range; lit while this slot plays. */
    class PlayButton : public juce::Button
    {
    public:
        PlayButton();

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        std::unique_ptr<juce::Drawable> playImage, pauseImage;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayButton)
    };

    /** The BPM, edited in place on a single click; only digits and a point
        can be typed. */
    class BpmLabel : public juce::Label
    {
    public:
        BpmLabel();

        void paint (juce::Graphics&) override;

    protected:
        void editorShown (juce::TextEditor*) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BpmLabel)
    };

    explicit SlotDetailView (ISlotDetailCommandDispathcer& dispatcher);
    ~SlotDetailView() override;

    //==============================================================================
    void onSlotDetailChanged (const SlotDetailInfoData& info, bool reload) override;
    void onSlotDetailChangedFromSource (const SlotDetailInfoData& info) override;
    void onSlotNameChanged (const juce::String& name) override;
    void onSlotStartTimeChanged (double seconds) override;
    void onSlotEndTimeChanged (double seconds) override;
    void onSlotLoopChanged (bool loop) override;
    void onSlotGainChanged (float gainDb) override;
    void onSlotBeatChanged (double beats) override;
    void onSlotBpmChanged (double bpm) override;
    void onSlotBpmCalculated (double bpm) override;
    void onSlotBpmEstimated (int slotIdx, std::optional<double> bpm) override;
    void onLanguageChanged() override;

    //==============================================================================
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void labelTextChanged (juce::Label*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** What the waveform reports while a marker is dragged (no notification)
        and when it is dropped. */
    void onStartMarkerMoved (double seconds, juce::NotificationType notification);
    void onEndMarkerMoved (double seconds, juce::NotificationType notification);

    /** Starts the four-step guide through the BPM calculation. */
    void showBpmCalculationGuide();

    /** Text as a count of hundredths, cut toward zero, as BPM and beats
        travel to the service. */
    static int toHundredths (const juce::String& text);

    /** "m:ss.mmm" of a length, never negative. */
    static juce::String formatRangeLength (double seconds);

    //==============================================================================
    const juce::URL& getAudioFile() const noexcept { return audioFile; }
    bool isLoopSupported() const noexcept { return loopSupported; }
    AudioThumbnailComponent& getThumbnail() noexcept { return *thumbnail; }
    juce::Slider& getZoomSlider() noexcept { return zoomSlider; }
    juce::Label& getTimeLabel() noexcept { return timeLabel; }
    juce::DrawableButton& getZoomInButton() noexcept { return zoomInButton; }
    juce::DrawableButton& getZoomOutButton() noexcept { return zoomOutButton; }
    juce::DrawableButton& getZoomResetButton() noexcept { return zoomResetButton; }
    TimeSliderComp& getStartTime() noexcept { return startTime; }
    TimeSliderComp& getEndTime() noexcept { return endTime; }
    PlayButton& getPlayButton() noexcept { return playButton; }
    juce::DrawableButton& getOneShotButton() noexcept { return oneShotButton; }
    juce::DrawableButton& getLoopButton() noexcept { return loopButton; }
    GainSliderComp& getGainSlider() noexcept { return gainSlider; }
    BpmLabel& getBpmLabel() noexcept { return bpmLabel; }
    juce::ComboBox& getBeatComboBox() noexcept { return beatComboBox; }
    juce::DrawableButton& getHalfBeatButton() noexcept { return halfBeatButton; }
    juce::DrawableButton& getDoubleBeatButton() noexcept { return doubleBeatButton; }
    juce::ToggleButton& getBpmCalcButton() noexcept { return bpmCalcButton; }
    juce::DrawableButton& getHintButton() noexcept { return hintButton; }
    juce::DrawableButton& getCalcBpmButton() noexcept { return calcBpmButton; }
    juce::DrawableButton& getTrimSilenceButton() noexcept { return trimSilenceButton; }
    juce::DrawableButton& getNormalizeButton() noexcept { return normalizeButton; }
    juce::ToggleButton& getSnapButton() noexcept { return snapButton; }
    BpmEstimateComponent& getBpmEstimate() noexcept { return bpmEstimate; }

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr juce::uint32 backgroundColour = 0xff232323;

private:
    bool isThisSlotInPlayer() const;
    void updateTimeRange();
    void updatePlayState();
    void updateZoomButtons();
    void updateCalcMode();
    void onLoopClicked();
    void playOrStop();
    void applyCalculatedBpm (double bpm);
    void moveMarker (TimeSliderComp& field, double seconds, double otherEnd, juce::NotificationType notification);
    bool isSnapping() const;
    double snapToCrossing (double seconds) const;
    bool stepMarker (TimeSliderComp& field, double target, double step);
    void useEstimatedBpm (double bpm);
    void updateBpmEstimateVisibility();

    ISlotDetailCommandDispathcer& dispatcher;
    juce::URL audioFile;
    int slotIdx = -1;
    bool loopSupported = false;

    juce::AudioFormatManager formatManager;
    juce::Slider zoomSlider;

    juce::Label timeLabel{ "timeLabel" };
    juce::DrawableButton zoomInButton{ "zoomInButton", juce::DrawableButton::ImageRaw };
    juce::DrawableButton zoomOutButton{ "zoomOutButton", juce::DrawableButton::ImageRaw };
    juce::DrawableButton zoomResetButton{ "zoomResetButton", juce::DrawableButton::ImageRaw };
    TimeSliderComp startTime, endTime;
    PlayButton playButton;
    juce::DrawableButton oneShotButton{ "oneShotButton", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton loopButton{ "loopButton", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    GainSliderComp gainSlider;
    BpmLabel bpmLabel;
    juce::ComboBox beatComboBox{ "beatComboBox" };
    juce::DrawableButton halfBeatButton{ "halfBeatButton", juce::DrawableButton::ImageFitted };
    juce::DrawableButton doubleBeatButton{ "doubleBeatButton", juce::DrawableButton::ImageFitted };
    juce::ToggleButton bpmCalcButton{ "BPM Calculation" };
    juce::DrawableButton hintButton{ "hintButton", juce::DrawableButton::ImageRaw };
    juce::DrawableButton calcBpmButton{ "calcBpmButton", juce::DrawableButton::ImageFitted };
    juce::DrawableButton trimSilenceButton{ "trimSilenceButton", juce::DrawableButton::ImageFitted };
    juce::DrawableButton normalizeButton{ "normalizeButton", juce::DrawableButton::ImageFitted };
    juce::ToggleButton snapButton;
    BpmEstimateComponent bpmEstimate;
    std::unique_ptr<AudioThumbnailComponent> thumbnail;

    padkit::ui::AreaHeader areaHeader;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotDetailView)
};
} // namespace padkit::slot_detail
