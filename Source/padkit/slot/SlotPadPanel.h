#pragma once

#include "padkit/slot/ISlotPadCommandDispatcher.h"
#include "padkit/slot/SlotPadObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace padkit::slot
{
/** One pad of the selected bank, as on the unit: a button that plays the
    slot's sample, shows whether it is playing, takes sample and file drops, and
    a gain slider. Every change goes to the pad view model; the panel shows
    only what the view model sends back. */
class SlotPadPanel : public juce::Component,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public SlotPadObserver,
                     public juce::ChangeListener,
                     public juce::ChangeBroadcaster
{
public:
    /** What a press asks of the preview player. */
    struct PlayRequest
    {
        juce::URL audioFile;
        juce::Range<double> range;
        bool loop = false;
        float gain = 1.0f;   // linear
        bool restart = true; // a one-shot pad restarts, a loop pad toggles
    };

    SlotPadPanel (ISlotPadCommandDispatcher& dispatcher, int slot);
    ~SlotPadPanel() override;

    /** When set, a press goes here instead of to the preview player. */
    std::function<void (const PlayRequest&)> onPlayRequested;

    /** Whether a slot of the bank holds audio, for the one question before a
        multi-file drop replaces any; without it only this pad's own state is known. */
    std::function<bool (int slot)> slotHasAudio;

    /** Plays the pad's sample, or stops it when it is playing: the slot
        list's audition key. */
    void togglePlayback();

    /** Lights the pad exactly when the player is playing this pad's file. */
    void updatePlayingState (const juce::URL& currentFile, bool isPlaying);

    void updateTooltip();

    int getSlot() const noexcept { return slot; }
    const juce::URL& getAudioFile() const noexcept { return audioFile; }
    bool isLoop() const noexcept { return loop; }
    double getStart() const noexcept { return start; }
    double getEnd() const noexcept { return end; }

    /** 10^(dB / 20), silent at and below -100 dB. */
    static float gainFromDb (double gainDb);
    static juce::String formatGain (double gainDb);

    void onSlotChanged (int idx, const SlotPadInfoData& info) override;
    void onSlotStartTimeChanged (int idx, double seconds) override;
    void onSlotEndTimeChanged (int idx, double seconds) override;
    void onSlotLoopChanged (int idx, bool loop) override;
    void onGainChanged (int idx, float gainDb) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    static constexpr int panelWidth = 87;
    static constexpr int panelHeight = 128;

    class PadButton : public juce::TextButton,
                      public juce::DragAndDropTarget,
                      public juce::FileDragAndDropTarget
    {
    public:
        explicit PadButton (int slot);

        std::function<void (const juce::StringArray& paths)> sampleDroppedCallback;
        bool isDragOver() const noexcept { return dragOver; }

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

        bool isInterestedInDragSource (const SourceDetails& details) override;
        void itemDragEnter (const SourceDetails& details) override;
        void itemDragExit (const SourceDetails& details) override;
        void itemDropped (const SourceDetails& details) override;

        bool isInterestedInFileDrag (const juce::StringArray& files) override;
        void fileDragEnter (const juce::StringArray& files, int x, int y) override;
        void fileDragExit (const juce::StringArray& files) override;
        void filesDropped (const juce::StringArray& files, int x, int y) override;

        static constexpr int size = 70;

    private:
        void setDragOver (bool shouldBeOver);
        juce::Colour adjust (juce::Colour c, bool highlighted, bool down) const;

        bool dragOver = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadButton)
    };

    class SliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        SliderLookAndFeel();

        void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
        int getSliderThumbRadius (juce::Slider& slider) override;

        static constexpr int areaWidth = 73;
        static constexpr int areaHeight = 23;

    private:
        std::unique_ptr<juce::Drawable> track, thumb, tick;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLookAndFeel)
    };

    PadButton& getPadButton() noexcept { return padButton; }
    juce::Slider& getGainSlider() noexcept { return gainSlider; }
    juce::Label& getGainLabel() noexcept { return gainLabel; }

private:
    void onSampleDropped (const juce::StringArray& paths);
    bool isThisPadsFile (const juce::URL& file) const;
    void press (bool restart);
    void play (const PlayRequest& request);

    ISlotPadCommandDispatcher& dispatcher;
    const int slot;
    juce::URL audioFile;
    bool loop = false;
    double start = 0.0, end = 0.0;

    PadButton padButton;
    SliderLookAndFeel sliderLookAndFeel;
    juce::Slider gainSlider;
    juce::Label gainLabel{ "gainLabel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotPadPanel)
};
} // namespace padkit::slot
