/*
 * Shows the selected slot's waveform, start and end times, gain, loop mode, BPM and beat count,
 * plays that slot's range through the shared audio player, and turns each edit into a call on the
 * command dispatcher. Values from the service arrive through the onSlot... observer methods, which
 * set controls with dontSendNotification so they do not come back as commands; user actions leave
 * through the listener callbacks. Marker drops from the waveform and snapped steps from the time
 * fields pass through moveMarker, which may snap them to zero crossings. Slider drags are
 * bracketed by begin and end edit gestures so that each becomes one undo step.
 */
#include "padkit/slot_detail/SlotDetailView.h"

#include "common/AppSettings.h"
#include "common/ThreadRules.h"
#include "common/analysis/ZeroCrossingFinder.h"
#include "common/player/AudioPlayer.h"
#include "padkit/PadkitLookAndFeel.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/slot/TimeColumnCustomComponent.h"
#include "padkit/slot_detail/AudioThumbnailComponent.h"
#include "padkit/slot_detail/SlotDetailSvgImages.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/Spotlight.h"

#include <cmath>
#include <limits>

namespace padkit::slot_detail
{
namespace
{
    using padkit::LookAndFeel;

    // getInstance creates the player on first use; the destructor uses getInstanceWithoutCreating
    // to avoid this.
    common::player::AudioPlayer& player() { return *common::player::AudioPlayer::getInstance(); }

    // Compared as text: URL's own comparison compares empty post data with a
    // null pointer, which the sanitizer rejects.
    bool sameFile (const juce::URL& a, const juce::URL& b) { return a.toString (true) == b.toString (true); }

    // Exactly two decimals, e.g. 120 becomes "120.00"; the same text is shown and, through
    // toHundredths, sent, so the display and the stored value agree.
    juce::String twoDecimals (double value) { return juce::String::formatted ("%.2f", value); }

    // The normal image is the SVG as given; the hover and pressed images come from makeRecoloured
    // with the base colour and each state's colour, on a transparent background.
    void setUpImageButton (juce::DrawableButton& button, const char* svg, const char* colour, const char* overColour, const char* downColour)
    {
        const auto normal = LookAndFeel::makeDrawable (juce::String::fromUTF8 (svg));
        const auto over = LookAndFeel::makeRecoloured (svg, colour, overColour);
        const auto down = LookAndFeel::makeRecoloured (svg, colour, downColour);
        button.setImages (normal.get(), over.get(), down.get());
        button.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    }

    void setUpToggleImages (juce::DrawableButton& button, const char* offSvg, const char* onSvg)
    {
        const auto off = LookAndFeel::makeDrawable (juce::String::fromUTF8 (offSvg));
        const auto on = LookAndFeel::makeDrawable (juce::String::fromUTF8 (onSvg));
        // The fifth setImages argument is DrawableButton's image for the normal state when toggled
        // on, so the toggle state chooses between the two SVGs.
        button.setImages (off.get(), nullptr, nullptr, nullptr, on.get());
    }

    const juce::Colour captionColour (0xff999999);
    // Fixed pixel sizes: the centred control column, and the gain knob's bounds.
    constexpr int columnWidth = 393;
    constexpr int gainWidth = 70;
    constexpr int gainHeight = 90;

    // The width a text button needs for its text at the look and feel's font
    // for its height, within limits.
    int textButtonWidth (const juce::Button& button, int height, int minimum, int maximum)
    {
        // Font size is 80% of the height, capped at 15; e.g. height 16 gives 12.8. The width is
        // the text width plus 16 of margin, clamped to [minimum, max(minimum, maximum)] so that a
        // maximum below the minimum cannot invert the limits.
        const auto font = juce::Font (juce::jmin ((float) height * 0.8f, 15.0f));
        return juce::jlimit (minimum, juce::jmax (minimum, maximum), juce::roundToInt (font.getStringWidthFloat (button.getButtonText())) + 16);
    }
} // namespace

//==============================================================================
SlotDetailView::PlayButton::PlayButton()
    : juce::Button ("playButton")
    , playImage (LookAndFeel::makeDrawable (juce::String::fromUTF8 (SvgImages::play)))
    , pauseImage (LookAndFeel::makeDrawable (juce::String::fromUTF8 (SvgImages::pause)))
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void SlotDetailView::PlayButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    // Both gradient ends are shaded by the look and feel for the hover and pressed states.
    const auto top = LookAndFeel::shadeButtonColour (juce::Colour (0xff424242), *this, highlighted, down);
    const auto bottom = LookAndFeel::shadeButtonColour (juce::Colour (0xff232323), *this, highlighted, down);

    g.setGradientFill (juce::ColourGradient::vertical (top, bounds.getY(), bottom, bounds.getBottom()));
    g.fillRoundedRectangle (bounds, 2.0f);

    g.setColour (juce::Colours::black);
    // The border is inset by one pixel; jmax keeps its width and height from going negative on a
    // button under 2 pixels.
    g.drawRoundedRectangle (bounds.getX() + 1.0f, bounds.getY() + 1.0f, juce::jmax (bounds.getWidth(), 2.0f) - 2.0f, juce::jmax (bounds.getHeight(), 2.0f) - 2.0f, 2.0f, 2.0f);

    // The toggle means this slot is playing, so the pause image shows; the icon is centred as a
    // 14-pixel image and drawn at half opacity when disabled.
    if (auto* image = getToggleState() ? pauseImage.get() : playImage.get())
        image->drawAt (g, (float) (getWidth() - 14) / 2.0f, (float) (getHeight() - 14) / 2.0f, isEnabled() ? 1.0f : 0.5f);
}

//==============================================================================
SlotDetailView::BpmLabel::BpmLabel()
    : juce::Label ("bpmLabel")
{
    setFont (juce::Font (14.0f));
    setJustificationType (juce::Justification::centred);
    setEditable (true, false, false);
}

void SlotDetailView::BpmLabel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    juce::Label::paint (g);
}

void SlotDetailView::BpmLabel::editorShown (juce::TextEditor* textEditor)
{
    textEditor->setJustification (juce::Justification::centred);
    // A typed BPM takes only digits and a dot, with no length limit; the value is checked later by
    // the service.
    textEditor->setInputRestrictions (0, "0123456789.");
    juce::Label::editorShown (textEditor);
}

//==============================================================================
SlotDetailView::SlotDetailView (ISlotDetailCommandDispathcer& dispatcherToUse)
    : dispatcher (dispatcherToUse)
    , areaHeader (SvgImages::headerLeft, SvgImages::headerRight)
{
    // The thumbnail gets this manager, so these formats decide which slot files it can read.
    formatManager.registerBasicFormats();

    // Zoom runs from 0 to 1 in tenths; the thumbnail gets this slider too, and sliderValueChanged
    // forwards its value.
    zoomSlider.setRange (0.0, 1.0, 0.1);
    zoomSlider.addListener (this);

    timeLabel.setJustificationType (juce::Justification::centred);
    timeLabel.setFont (juce::Font (20.0f, juce::Font::bold));
    timeLabel.setText (formatRangeLength (0.0), juce::dontSendNotification);
    addAndMakeVisible (timeLabel);

    setUpImageButton (zoomInButton, SvgImages::zoomIn, "white", "#F3F3F3", "#D5D5D5");
    setUpImageButton (zoomOutButton, SvgImages::zoomOut, "white", "#F3F3F3", "#D5D5D5");
    setUpImageButton (zoomResetButton, SvgImages::zoomReset, "white", "#F3F3F3", "#D5D5D5");

    startTime.setName ("startTime");
    endTime.setName ("endTime");
    startTime.getSlider().addListener (this);
    endTime.getSlider().addListener (this);
    addAndMakeVisible (startTime);
    addAndMakeVisible (endTime);

    setUpToggleImages (oneShotButton, SvgImages::oneShot, SvgImages::oneShotOn);
    oneShotButton.setEdgeIndent (10);
    setUpToggleImages (loopButton, SvgImages::loop, SvgImages::loopOn);

    gainSlider.setName ("gainSlider");
    gainSlider.getSlider().addListener (this);
    addAndMakeVisible (gainSlider);

    bpmLabel.addListener (this);
    addAndMakeVisible (bpmLabel);

    beatComboBox.setEditableText (true);
    beatComboBox.setJustificationType (juce::Justification::centredLeft);
    // Item IDs start at 1 because ID 0 means nothing selected. The box stays disabled until
    // calculation mode enables it in updateCalcMode.
    beatComboBox.addItemList ({ "1", "2", "3", "4", "8", "16", "32" }, 1);
    beatComboBox.setEnabled (false);
    beatComboBox.addListener (this);
    addAndMakeVisible (beatComboBox);

    halfBeatButton.setButtonText ("1/2x");
    doubleBeatButton.setButtonText ("2x");

    bpmCalcButton.setName ("bpmCalcButton");

    snapButton.setName ("snapButton");
    // The stored snap setting is restored without notification, so buttonClicked does not write it
    // straight back.
    snapButton.setToggleState (common::AppSettingsSingleton::getInstance()->getSnapToZeroCrossings(), juce::dontSendNotification);

    // The time fields' step buttons ask stepMarker first; false lets the field take the plain step
    // itself.
    startTime.setStepHandler ([this] (double target, double step)
                              { return stepMarker (startTime, target, step); });
    endTime.setStepHandler ([this] (double target, double step)
                            { return stepMarker (endTime, target, step); });

    bpmEstimate.setName ("bpmEstimate");
    bpmEstimate.onRequest = [this]
    { dispatcher.requestBpmEstimate(); };
    bpmEstimate.onUse = [this] (double bpm)
    { useEstimatedBpm (bpm); };
    addAndMakeVisible (bpmEstimate);

    setUpImageButton (hintButton, SvgImages::hint, "#AAAAAA", "#A2A2A2", "#8E8E8E");
    hintButton.setButtonText ({});

    // Every button here reports to buttonClicked through this view; calcBpmButton is left out of
    // addAndMakeVisible and added hidden below.
    for (auto* button : std::initializer_list<juce::Button*>{ &zoomInButton, &zoomOutButton, &zoomResetButton, &playButton, &oneShotButton, &loopButton, &halfBeatButton, &doubleBeatButton, &bpmCalcButton, &hintButton, &calcBpmButton, &trimSilenceButton, &normalizeButton, &snapButton })
    {
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
        button->addListener (this);

        if (button != &calcBpmButton)
            addAndMakeVisible (button);
    }

    // Shown only in calculation mode and during the guide.
    calcBpmButton.setEnabled (false);
    // addChildComponent adds the button without making it visible.
    addChildComponent (calcBpmButton);

    thumbnail = std::make_unique<AudioThumbnailComponent> (formatManager, zoomSlider);
    // moveMarker treats any notification other than dontSendNotification as a drop; the other
    // values only move the display.
    thumbnail->setPositionChangedCallback ([this] (double seconds, juce::NotificationType n)
                                           { onStartMarkerMoved (seconds, n); },
                                           [this] (double seconds, juce::NotificationType n)
                                           { onEndMarkerMoved (seconds, n); });
    thumbnail->setTransportSource (player().getTransportSource());
    // changeListenerCallback tells the two broadcasters apart: thumbnail messages refresh the zoom
    // buttons, and player messages refresh the play state.
    thumbnail->addChangeListener (this);
    addAndMakeVisible (*thumbnail);

    player().addChangeListener (this);

    auto& spotlight = *padkit::ui::Spotlight::getInstance();
    constexpr auto left = juce::BubbleComponent::left;
    // These four areas are the numbered steps that showBpmCalculationGuide shows in order.
    spotlight.addClipArea ("bpmCalculation", &bpmCalcButton, true, "You can calculate the BPM when you don't know the track's BPM. (1/4)", left);
    spotlight.addClipArea ("audioThumbnail", thumbnail.get(), true, "Adjust the Start and End according to the beat of the track. (2/4)", padkit::ui::Spotlight::allPlacements);
    spotlight.addClipArea ("beat", &beatComboBox, true, "Enter the number of beats in the playback range. (3/4)", left);
    spotlight.addClipArea ("calcBpm", &calcBpmButton, true, "Click [Calculate]. (4/4)", left);

    updateZoomButtons();
    // This sets every tooltip and text and then lays the view out through resized().
    onLanguageChanged();

    // Nothing to edit until a slot with audio arrives.
    setEnabled (false);
}

SlotDetailView::~SlotDetailView()
{
    // The editor root deletes the player before its views; it is not made
    // again just to say goodbye.
    if (auto* p = common::player::AudioPlayer::getInstanceWithoutCreating())
        p->removeChangeListener (this);

    // Members are destroyed only after this body, so the thumbnail is still alive here.
    thumbnail->removeChangeListener (this);
}

//==============================================================================
int SlotDetailView::toHundredths (const juce::String& text)
{
    // Text that is not a number reads as 0; a huge input such as "1e400" comes out infinite and
    // returns 0.
    const auto value = text.trim().getDoubleValue() * 100.0;

    if (! std::isfinite (value))
        return 0;

    // A hair toward the value's sign first: 120.29 is 12028.999... in binary
    // and is meant as 12029.
    const auto nudged = std::trunc (value + std::copysign (1.0e-6, value));
    // The value is clamped before the cast because converting an out-of-range double to int is
    // undefined; "1e20" gives the largest int and "120.29" gives 12029.
    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), nudged);
}

juce::String SlotDetailView::formatRangeLength (double seconds)
{
    // An end before the start shows as zero length instead of a negative time.
    return padkit::slot::TimeColumnCustomComponent::format (juce::jmax (0.0, seconds));
}

bool SlotDetailView::isThisSlotInPlayer() const
{
    // An empty URL never counts as loaded, even when the player holds nothing.
    return ! audioFile.isEmpty() && sameFile (player().getCurrentAudioFile(), audioFile);
}

//==============================================================================
void SlotDetailView::onSlotDetailChanged (const SlotDetailInfoData& info, bool reload)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // Moved, never copy-assigned: copy-assigning a URL without post data
    // trips the sanitizer inside the framework.
    auto url = info.audioFile == juce::File() ? juce::URL() : juce::URL (info.audioFile);

    if (reload)
    {
        // The file may have changed under the same name: drop what was read of it.
        player().loadAudioResource (juce::URL(), false);
        thumbnail->clearThumbnailCache (url);
    }

    // Selecting the same file again leaves the player and any playback alone; after a reload the
    // player was just emptied, so the file is loaded again.
    if (! sameFile (player().getCurrentAudioFile(), url))
        player().loadAudioResource (url, false);

    audioFile = std::move (url);
    slotIdx = info.slotIdx;
    // The synchronous notification reaches sliderValueChanged, which sets the thumbnail's zoom
    // back to 0 before the new URL arrives.
    zoomSlider.setValue (0.0, juce::sendNotificationSync);
    thumbnail->setURL (audioFile);

    // With no known length, the time fields keep their previous limits.
    if (info.lengthSec > 0.0)
    {
        startTime.setRange (0.0, info.lengthSec, 0.001);
        endTime.setRange (0.0, info.lengthSec, 0.001);
    }

    // Each value goes through its observer method, so the fields, the player range, the thumbnail
    // markers and the estimate request update as they would for a single change.
    onSlotStartTimeChanged (info.rangeStartSec);
    onSlotEndTimeChanged (info.rangeEndSec);
    onSlotLoopChanged (info.loop);
    onSlotGainChanged (info.gainDb);
    onSlotBeatChanged (info.beats);
    onSlotBpmChanged (info.bpm);

    // A slot without audio disables the whole view and clears both mode toggles, so neither mode
    // looks chosen.
    setEnabled (! audioFile.isEmpty());

    if (! isEnabled())
    {
        oneShotButton.setToggleState (false, juce::dontSendNotification);
        loopButton.setToggleState (false, juce::dontSendNotification);
    }

    // Whether loop is allowed depends only on the slot index.
    loopSupported = padkit::dataset::DeviceLimits::canLoop (info.slotIdx);
    loopButton.setEnabled (loopSupported);
    loopButton.setTooltip (loopSupported ? TRANS ("Loop playback in sync with BPM") : TRANS ("This SLOT does not support loop playback."));

    // Every slot opens outside calculation mode.
    bpmCalcButton.setToggleState (false, juce::sendNotificationSync);
    // The play button shows "playing" only while the player holds this slot's file and is playing.
    updatePlayState();

    // The range pushed above asked for an estimate of a slot with audio.
    if (audioFile.isEmpty())
        bpmEstimate.clear();
}

void SlotDetailView::onSlotDetailChangedFromSource (const SlotDetailInfoData& info)
{
    // An import or a restore may have replaced every file: nothing read
    // before is kept.
    player().loadAudioResource (juce::URL(), false);
    // With no URL, every cached thumbnail is dropped; reload is false because the player was
    // already emptied above, so the file is loaded fresh anyway.
    thumbnail->clearThumbnailCache();
    onSlotDetailChanged (info, false);
}

void SlotDetailView::onSlotNameChanged (const juce::String&) {}

void SlotDetailView::onSlotStartTimeChanged (double seconds)
{
    // dontSendNotification keeps the service's own value from going back out as a start-time
    // command.
    startTime.setValue (seconds, juce::dontSendNotification);
    updateTimeRange();
    thumbnail->setStartPosition (seconds);

    if (! audioFile.isEmpty())
        bpmEstimate.requestSoon();
}

void SlotDetailView::onSlotEndTimeChanged (double seconds)
{
    endTime.setValue (seconds, juce::dontSendNotification);
    updateTimeRange();
    thumbnail->setEndPosition (seconds);

    if (! audioFile.isEmpty())
        bpmEstimate.requestSoon();
}

void SlotDetailView::onSlotLoopChanged (bool loop)
{
    oneShotButton.setToggleState (! loop, juce::dontSendNotification);
    loopButton.setToggleState (loop, juce::dontSendNotification);

    // Only when the player holds this slot does it follow the change; another slot's playback is
    // left as it is.
    if (isThisSlotInPlayer())
        player().setLooping (loop);
}

void SlotDetailView::onSlotGainChanged (float gainDb)
{
    gainSlider.getSlider().setValue (gainDb, juce::dontSendNotification);
}

void SlotDetailView::onSlotBeatChanged (double beats)
{
    // The beat count is set as the box's text, e.g. 4 shows as "4.00", not as a selected item.
    beatComboBox.setText (twoDecimals (beats), juce::dontSendNotification);
    thumbnail->setBeat (beats);
}

void SlotDetailView::onSlotBpmChanged (double bpm)
{
    bpmLabel.setText (twoDecimals (bpm), juce::dontSendNotification);
}

void SlotDetailView::onSlotBpmCalculated (double bpm)
{
    // A calculated BPM is offered only while calculation mode is on; otherwise it is ignored.
    if (! bpmCalcButton.getToggleState())
        return;

    // The dialog may answer after this view is deleted, so the callback checks a SafePointer
    // first.
    padkit::ui::DialogHelper::showSlotDetailBpmApplyConfirmation (bpm, [safeThis = juce::Component::SafePointer<SlotDetailView> (this), bpm]
                                                                  {
                                                                      if (safeThis != nullptr)
                                                                          safeThis->applyCalculatedBpm (bpm); });
}

void SlotDetailView::onSlotBpmEstimated (int estimatedSlotIdx, std::optional<double> bpm)
{
    // Estimates can arrive late, so one for another slot, or for a view that now shows no audio,
    // is dropped.
    if (estimatedSlotIdx == slotIdx && ! audioFile.isEmpty())
        bpmEstimate.showEstimate (bpm);
}

void SlotDetailView::useEstimatedBpm (double bpm)
{
    // As shown: the estimate's two decimals are the BPM set.
    dispatcher.invokeChangeBpmCmd (toHundredths (twoDecimals (bpm)));
}

void SlotDetailView::applyCalculatedBpm (double bpm)
{
    const auto text = twoDecimals (bpm);

    // The field may show that BPM already; it is still sent, so that the
    // range set in calculation mode is kept with it when the mode ends.
    if (bpmLabel.getText() == text)
        dispatcher.invokeChangeBpmCmd (toHundredths (text));
    else
        bpmLabel.setText (text, juce::sendNotificationSync);

    // If the mode was on, the synchronous notification reaches buttonClicked, which updates the
    // controls and tells the dispatcher the mode has ended.
    bpmCalcButton.setToggleState (false, juce::sendNotificationSync);
}

void SlotDetailView::onLanguageChanged()
{
    zoomInButton.setTooltip (TRANS ("Zoom in"));
    zoomOutButton.setTooltip (TRANS ("Zoom out"));
    zoomResetButton.setTooltip (TRANS ("Reset zoom"));
    startTime.updateTooltip();
    endTime.updateTooltip();
    playButton.setTooltip (playButton.getToggleState() ? TRANS ("Stop") : TRANS ("Play"));
    oneShotButton.setTooltip (TRANS ("Play one shot"));
    loopButton.setTooltip (loopSupported ? TRANS ("Loop playback in sync with BPM") : TRANS ("This SLOT does not support loop playback."));
    gainSlider.updateTooltip();
    bpmLabel.setTooltip (TRANS ("Enter BPM.\r\nValid range is 40.00-999.99."));
    beatComboBox.setTooltip (TRANS ("Enter number of beats for playback range."));
    beatComboBox.setTextWhenNothingSelected (TRANS ("Unknown"));
    halfBeatButton.setTooltip (TRANS ("Halve the number of beats"));
    doubleBeatButton.setTooltip (TRANS ("Double the number of beats"));
    hintButton.setTooltip (TRANS ("How to use BPM Calculation"));
    calcBpmButton.setButtonText (TRANS ("Calculate"));
    trimSilenceButton.setButtonText (TRANS ("Trim Silence"));
    trimSilenceButton.setTooltip (TRANS ("Move the start and end to where the sound begins and ends"));
    normalizeButton.setButtonText (TRANS ("Normalize"));
    normalizeButton.setTooltip (TRANS ("Set the gain so that the playback range peaks at 0 dBFS"));
    snapButton.setButtonText (TRANS ("Snap to zero crossings"));
    snapButton.setTooltip (TRANS ("Dragged and stepped markers stop where the wave crosses zero, so cuts and loops do not click"));
    bpmEstimate.updateTexts();

    // The new texts have widths of their own.
    resized();
}

//==============================================================================
void SlotDetailView::updateTimeRange()
{
    const auto start = startTime.getValue();
    const auto end = endTime.getValue();
    // The label shows end minus start, floored at zero by formatRangeLength.
    timeLabel.setText (formatRangeLength (end - start), juce::dontSendNotification);

    // The player's range never ends before it starts: start 2.0 with end 1.5 gives {2.0, 2.0}.
    if (isThisSlotInPlayer())
        player().setPlaybackRange ({ start, juce::jmax (end, start) });
}

void SlotDetailView::updatePlayState()
{
    const auto playing = isThisSlotInPlayer() && player().isPlaying();
    playButton.setToggleState (playing, juce::dontSendNotification);
    playButton.setTooltip (playing ? TRANS ("Stop") : TRANS ("Play"));
    // The playback cursor shows only while this slot is playing.
    thumbnail->setCursorVisible (playing);
}

void SlotDetailView::updateZoomButtons()
{
    zoomInButton.setEnabled (thumbnail->canZoomIn());
    zoomOutButton.setEnabled (thumbnail->canZoomOut());
    // Resetting zoom needs some zoom to undo, so it follows the zoom-out state.
    zoomResetButton.setEnabled (thumbnail->canZoomOut());
}

void SlotDetailView::updateCalcMode()
{
    const auto on = bpmCalcButton.getToggleState();
    // Calculation mode swaps which value is typed: the BPM field is locked and the beat count
    // opens.
    bpmLabel.setEnabled (! on);
    beatComboBox.setEnabled (on);
    calcBpmButton.setVisible (on);
    calcBpmButton.setEnabled (on);

    // The calculate button takes the estimate's place while the mode is on.
    bpmEstimate.setVisible (! on);
}

//==============================================================================
void SlotDetailView::buttonClicked (juce::Button* button)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    // The beat text is parsed to hundredths only when a button that needs it runs.
    const auto beats = [this]
    { return toHundredths (beatComboBox.getText()); };

    if (button == &zoomInButton)
        thumbnail->zoomIn();
    else if (button == &zoomOutButton)
        thumbnail->zoomOut();
    else if (button == &zoomResetButton)
        thumbnail->resetZoom();
    else if (button == &playButton)
        playOrStop();
    else if (button == &oneShotButton)
        dispatcher.invokeChangeLoopModeCmd (false);
    else if (button == &loopButton)
        onLoopClicked();
    else if (button == &halfBeatButton)
    {
        // Half of 0.01 would be no beat at all, and a negative count is no count.
        const auto b = beatComboBox.getText().getDoubleValue();
        // 0.02 halves to 0.01, while 0.01 and negative counts do nothing; "Unknown" or non-numeric
        // text reads 0 and is still sent for the service to handle.
        if (b == 0.0 || b > 0.01)
            dispatcher.invokeHalfBeatCmd (beats());
    }
    else if (button == &doubleBeatButton)
        dispatcher.invokeDoubleBeatCmd (beats());
    else if (button == &bpmCalcButton)
    {
        updateCalcMode();
        dispatcher.invokeChangeCalcBpmModeCmd (bpmCalcButton.getToggleState());
    }
    else if (button == &hintButton)
        showBpmCalculationGuide();
    else if (button == &calcBpmButton)
        dispatcher.invokeCalcBpmCmd (beats());
    else if (button == &trimSilenceButton)
        dispatcher.invokeTrimSilenceCmd();
    else if (button == &normalizeButton)
        dispatcher.invokeNormalizeGainCmd();
    else if (button == &snapButton)
        common::AppSettingsSingleton::getInstance()->setSnapToZeroCrossings (snapButton.getToggleState());
}

void SlotDetailView::onLoopClicked()
{
    // Any positive BPM in the field switches loop on at once.
    if (bpmLabel.getText().getDoubleValue() > 0.0)
        return dispatcher.invokeChangeLoopModeCmd (true);

    // A loop plays in time with the BPM, so a slot without one asks first,
    // offering the estimate.
    const auto estimate = bpmEstimate.getEstimate();
    // The estimate is suggested only inside the range the BPM field accepts; e.g. 35.2 leaves the
    // suggestion empty.
    const auto suggested = estimate.has_value() && *estimate >= 40.0 && *estimate <= 999.99 ? twoDecimals (*estimate) : juce::String();

    padkit::ui::DialogHelper::showSlotDetailBpmInputDialog ([safeThis = juce::Component::SafePointer<SlotDetailView> (this)] (const juce::String& text)
                                                            {
                                                                const auto value = text.getDoubleValue();
                                                                // Values outside 40–999.99, including non-numeric
                                                                // text that reads 0, return false and send nothing.
                                                                if (value < 40.0 || value > 999.99)
                                                                    return false;

                                                                if (safeThis != nullptr)
                                                                {
                                                                    // The BPM asked for and the loop it allows are one undo step.
                                                                    safeThis->dispatcher.invokeBeginEditGesture();
                                                                    safeThis->dispatcher.invokeChangeBpmCmd (toHundredths (text));
                                                                    safeThis->dispatcher.invokeChangeLoopModeCmd (true);
                                                                    safeThis->dispatcher.invokeEndEditGesture();
                                                                }
                                                                return true; },
                                                            suggested);
}

void SlotDetailView::playOrStop()
{
    auto& p = player();

    // Loads this slot if the player holds another file, then applies the current loop, range and
    // gain before starting or stopping.
    if (! isThisSlotInPlayer())
        p.loadAudioResource (audioFile, false);

    const auto start = startTime.getValue();
    p.setLooping (loopButton.getToggleState());
    p.setPlaybackRange ({ start, juce::jmax (endTime.getValue(), start) });
    // Gain goes from dB to a linear factor, with -100 dB or lower becoming silence.
    p.setGain (juce::Decibels::decibelsToGain ((float) gainSlider.getSlider().getValue(), -100.0f));
    p.startOrStop (false);
}

void SlotDetailView::showBpmCalculationGuide()
{
    // The calculate button is the guide's last step even outside the mode.
    const auto wasVisible = calcBpmButton.isVisible();
    // The button's earlier visibility is restored by the spotlight's callback, through a
    // SafePointer in case the button is gone.
    calcBpmButton.setVisible (true);

    padkit::ui::Spotlight::getInstance()->setClipAreaAndVisible ({ "bpmCalculation", "audioThumbnail", "beat", "calcBpm" },
                                                                 [safeButton = juce::Component::SafePointer<juce::Component> (&calcBpmButton), wasVisible]
                                                                 {
                                                                     if (safeButton != nullptr)
                                                                         safeButton->setVisible (wasVisible); });
}

void SlotDetailView::sliderValueChanged (juce::Slider* slider)
{
    // Each slider maps to a single command; the zoom slider changes only the view and never
    // reaches the dispatcher.
    if (slider == &zoomSlider)
        thumbnail->setZoomFactor (zoomSlider.getValue());
    else if (slider == &startTime.getSlider())
        dispatcher.invokeChangeStartTimeCmd (startTime.getValue());
    else if (slider == &endTime.getSlider())
        dispatcher.invokeChangeEndTimeCmd (endTime.getValue());
    else if (slider == &gainSlider.getSlider())
        dispatcher.invokeChangeGainDbCmd ((float) gainSlider.getSlider().getValue());
}

// A knob turn or a drag of a time field is one undo step, however many values it passed.
void SlotDetailView::sliderDragStarted (juce::Slider* slider)
{
    // Zoom is not an edit, so it starts no undo step.
    if (slider != &zoomSlider)
        dispatcher.invokeBeginEditGesture();
}

void SlotDetailView::sliderDragEnded (juce::Slider* slider)
{
    if (slider != &zoomSlider)
        dispatcher.invokeEndEditGesture();
}

void SlotDetailView::labelTextChanged (juce::Label* label)
{
    if (label == &bpmLabel)
        dispatcher.invokeChangeBpmCmd (toHundredths (bpmLabel.getText()));
}

void SlotDetailView::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &beatComboBox)
        dispatcher.invokeChangeBeatCmd (toHundredths (beatComboBox.getText()));
}

void SlotDetailView::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == thumbnail.get())
        updateZoomButtons();
    else
        updatePlayState();
}

//==============================================================================
void SlotDetailView::onStartMarkerMoved (double seconds, juce::NotificationType notification)
{
    // Snapping comes before the limit against the other marker, so the limit applies to the
    // snapped time.
    if (isSnapping())
        seconds = snapToCrossing (seconds);

    const auto end = endTime.getValue();
    // The start stays at least 1 ms before the end: dragging it to 3.0 with the end at 2.5 gives
    // 2.499.
    moveMarker (startTime, seconds < end ? seconds : end - 0.001, end, notification);
}

void SlotDetailView::onEndMarkerMoved (double seconds, juce::NotificationType notification)
{
    if (isSnapping())
        seconds = snapToCrossing (seconds);

    const auto start = startTime.getValue();
    // The end stays at least 1 ms after the start, mirroring the start marker.
    moveMarker (endTime, seconds > start ? seconds : start + 0.001, start, notification);
}

void SlotDetailView::moveMarker (TimeSliderComp& field, double seconds, double otherEnd, juce::NotificationType notification)
{
    // A drag in progress arrives as dontSendNotification; a drop arrives with a notification.
    const auto dropped = notification != juce::dontSendNotification;

    if (dropped && ! isSnapping())
    {
        // Through the other end first, so the field always changes and the
        // service always hears of the drop.
        field.setValue (otherEnd, juce::dontSendNotification);
        // This change reaches sliderValueChanged, which sends the field's value, already rounded
        // to its interval, to the service.
        field.setValue (seconds, notification);
        return;
    }

    // During a drag, or for a snapped drop, the field, time label, player range and thumbnail
    // marker move without the slider notifying anyone.
    field.setValue (seconds, juce::dontSendNotification);
    updateTimeRange();

    const auto isStart = &field == &startTime;

    if (isStart)
        thumbnail->setStartPosition (seconds);
    else
        thumbnail->setEndPosition (seconds);

    // A snapped time lies between the field's milliseconds: the exact
    // crossing goes to the service.
    if (dropped)
    {
        if (isStart)
            dispatcher.invokeChangeStartTimeCmd (seconds);
        else
            dispatcher.invokeChangeEndTimeCmd (seconds);
    }
}

bool SlotDetailView::isSnapping() const
{
    // Snapping needs a local file to read samples from, so remote URLs never snap.
    return snapButton.getToggleState() && audioFile.isLocalFile();
}

double SlotDetailView::snapToCrossing (double seconds) const
{
    // findNearest reads the file for each call, which happens on every drag move and snapped step
    // while snapping is on.
    const auto snapped = common::analysis::ZeroCrossingFinder::findNearest (audioFile.getLocalFile(), seconds);

    // The service counts frames by cutting seconds x rate toward zero, and a
    // crossing's time times the rate can come out a hair below its frame.
    return snapped != seconds ? snapped + 1.0e-9 : seconds;
}

bool SlotDetailView::stepMarker (TimeSliderComp& field, double target, double step)
{
    if (! isSnapping())
        return false;

    const auto current = field.getValue();
    auto snapped = snapToCrossing (target);

    // A step always moves on, whatever crossing lies nearest.
    if (step > 0.0 ? snapped <= current : snapped >= current)
        snapped = target;

    // Steps into the other marker are left to the field, which the service limits.
    if (&field == &startTime ? snapped >= endTime.getValue() : snapped <= startTime.getValue())
        return false;

    // sendNotification makes this count as a drop while snapping, so moveMarker sends the exact
    // time to the service; the other-end argument is not read on that path.
    moveMarker (field, snapped, {}, juce::sendNotification);
    return true;
}

//==============================================================================
void SlotDetailView::resized()
{
    const auto w = getWidth();
    const auto iw = juce::jmax (0, w - 20);
    const auto k = juce::jmin (iw, columnWidth);
    // iw is the width inside the 10-pixel margins, k is the column width capped at iw, and m is
    // the column's left edge, centred: w 500 gives iw 480, k 393 and m 53.
    const auto m = (iw - k) / 2 + 10;

    thumbnail->setBounds (10, 60, iw, 85);

    // The zoom buttons line up from the right edge, 23 pixels apart; jmax keeps them at a
    // non-negative x on very narrow views.
    zoomInButton.setBounds (juce::jmax (w, 24) - 25, 46, 13, 13);
    zoomResetButton.setBounds (zoomInButton.getX() - 23, 46, 13, 13);
    zoomOutButton.setBounds (zoomResetButton.getX() - 23, 46, 13, 13);

    startTime.setBounds (25, 150, 114, 25);
    endTime.setBounds (juce::jmax (w, 50) - 139, 150, 114, 25);

    const auto gap = endTime.getX() - startTime.getRight();
    // The length label fills the gap between the two time fields, centred in the inner width.
    timeLabel.setBounds (10 + (iw - gap) / 2, 149, gap, 26);

    playButton.setBounds (m, timeLabel.getBottom() + 47, 110, 42);
    oneShotButton.setBounds (playButton.getX(), playButton.getBottom() + 25, 46, 20);
    loopButton.setBounds (playButton.getRight() - 46, playButton.getBottom() + 25, 46, 20);

    bpmLabel.setBounds (m + k - 163, timeLabel.getBottom() + 38, 163, 30);
    beatComboBox.setBounds (bpmLabel.getX(), bpmLabel.getBottom() + 22, 80, 20);
    doubleBeatButton.setBounds (bpmLabel.getRight() - 36, beatComboBox.getY(), 36, 20);
    halfBeatButton.setBounds (doubleBeatButton.getX() - 36 - 5, beatComboBox.getY(), 36, 20);
    bpmCalcButton.setBounds (bpmLabel.getX(), beatComboBox.getBottom() + 9, 142, 16);
    hintButton.setBounds (m + k - 16, bpmCalcButton.getY() + (bpmCalcButton.getHeight() - 16) / 2, 16, 16);
    calcBpmButton.setBounds (bpmLabel.getX(), bpmCalcButton.getBottom() + 5, 163, 20);

    const auto playRight = playButton.getRight();
    // The gain knob is centred between the play button and the BPM column.
    gainSlider.setBounds (playRight + (bpmLabel.getX() - playRight - gainWidth) / 2, 222, gainWidth, gainHeight);

    // The aids sit by what they change: the snap switch over the waveform,
    // trimming under the range's length, normalising under the gain and the
    // estimate under the BPM, where the calculate button appears in its mode.
    const auto snapFont = juce::Font (12.0f);
    const auto snapRoom = juce::jmax (0, zoomOutButton.getX() - 8 - 14);
    // The width is 34 pixels plus the text's width at 12 pt, capped at the room left of the zoom
    // buttons.
    snapButton.setBounds (14, 45, juce::jmin (snapRoom, 24 + 6 + juce::roundToInt (snapFont.getStringWidthFloat (snapButton.getButtonText())) + 4), 14);

    const auto trimWidth = textButtonWidth (trimSilenceButton, 16, 60, juce::jmax (timeLabel.getWidth(), 150));
    trimSilenceButton.setBounds (timeLabel.getX() + (timeLabel.getWidth() - trimWidth) / 2, timeLabel.getBottom() + 2, trimWidth, 16);

    const auto normalizeRight = bpmLabel.getX() - 6;
    // The button is never wider than the space between the play button and the BPM column, less
    // 6-pixel margins on each side.
    const auto normalizeWidth = juce::jmin (textButtonWidth (normalizeButton, 16, 60, 120), normalizeRight - playRight - 6);
    // It is centred under the gain knob, then clamped into that space; the jmax keeps the limits
    // ordered when the space is too narrow.
    const auto normalizeX = juce::jlimit (playRight + 6, juce::jmax (playRight + 6, normalizeRight - normalizeWidth), gainSlider.getBounds().getCentreX() - normalizeWidth / 2);
    normalizeButton.setBounds (normalizeX, gainSlider.getBottom() + 4, normalizeWidth, 16);

    // The estimate takes the calculate button's bounds; updateCalcMode shows only one of the two
    // at a time.
    bpmEstimate.setBounds (calcBpmButton.getBounds());

    // The thumbnail's width may have changed, so its markers are placed again from the fields'
    // values.
    thumbnail->setStartPosition (startTime.getValue());
    thumbnail->setEndPosition (endTime.getValue());
}

void SlotDetailView::paint (juce::Graphics& g)
{
    const auto w = getWidth();

    g.setColour (juce::Colour (backgroundColour));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    g.setColour (juce::Colours::black);
    // A black band 150 pixels high sits behind the waveform and the time row.
    g.fillRect (10, 44, juce::jmax (w, 20) - 20, 150);

    areaHeader.paint (g, w);

    g.setColour (captionColour);
    g.setFont (juce::Font (10.0f));

    // The captions are drawn 12 pixels tall under the control, or 10 pixels tall the given
    // distance above its top.
    auto below = [&] (const juce::String& text, juce::Rectangle<int> control)
    { g.drawText (text, control.getX(), control.getBottom(), control.getWidth(), 12, juce::Justification::centred, false); };
    auto above = [&] (const juce::String& text, juce::Rectangle<int> control, int distance, juce::Justification justification)
    { g.drawText (text, control.getX(), control.getY() - distance, control.getWidth(), 10, justification, false); };

    below ("Start", startTime.getBounds());
    below ("End", endTime.getBounds());
    above ("1Shot", oneShotButton.getBounds(), 14, juce::Justification::centred);
    above ("Loop", loopButton.getBounds(), 14, juce::Justification::centred);
    above ("BPM", bpmLabel.getBounds(), 13, juce::Justification::centredLeft);
    above ("BEAT", beatComboBox.getBounds(), 13, juce::Justification::centredLeft);

    const auto button = playButton.getBounds();
    const juce::Colour base (backgroundColour);
    // A lighter shadow just above and a darker, wider one below frame the play button.
    juce::DropShadow (base.withMultipliedLightness (1.2f), 2, {}).drawForRectangle (g, button.translated (0, -2));
    juce::DropShadow (base.withMultipliedLightness (0.6f), 10, {}).drawForRectangle (g, button.translated (0, 5));
}
} // namespace padkit::slot_detail
