/*
 * Shows one slot as a pad: a button that plays the slot's audio through the shared player and
 * accepts sample and file drops, with a gain slider and label below it. The panel filters the
 * observer callbacks to its own index and caches the file, range, loop and gain they carry. A
 * press packs these into a PlayRequest, which onPlayRequested handles when set and play() handles
 * otherwise. Slider drags become gain commands grouped into one undo gesture, and drops go through
 * FileDropRouter. As a listener of the player, the pad lights up while its own file plays.
 */
#include "padkit/slot/SlotPadPanel.h"

#include "common/ThreadRules.h"
#include "common/player/AudioPlayer.h"
#include "padkit/PadkitLookAndFeel.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/service/DropPlanner.h"
#include "padkit/slot/FileDropRouter.h"
#include "padkit/slot/SlotSvgImages.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/DragDescription.h"

namespace padkit::slot
{
namespace
{
    // Takes a slot index: 0 gives "A", 1 gives "B".
    juce::String padLetter (int slot) { return juce::String::charToString ((juce::juce_wchar) ('A' + slot)); }

    constexpr juce::uint32 shadowBase = 0xff232323;
} // namespace

//==============================================================================
SlotPadPanel::PadButton::PadButton (int slot)
    : juce::TextButton (padLetter (slot))
{
    // Slot 0 is named "PAD_A", kept apart from the visible button text.
    setName ("PAD_" + padLetter (slot));
    setSize (size, size);
    // A click on the pad leaves keyboard focus where it was.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);

    // Slots 0 to 3 get z, x, c and v as click shortcuts; any other index gets none.
    static constexpr char keys[] = { 'z', 'x', 'c', 'v' };
    if (juce::isPositiveAndBelow (slot, (int) std::size (keys)))
        addShortcut (juce::KeyPress (keys[slot]));
}

juce::Colour SlotPadPanel::PadButton::adjust (juce::Colour c, bool highlighted, bool down) const
{
    // Keyboard focus raises saturation, and a disabled pad is drawn at half alpha; only then is
    // the press or hover contrast applied.
    c = c.withMultipliedSaturation (hasKeyboardFocus (true) ? 1.3f : 0.9f)
            .withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);

    // Pressed takes precedence over hovered: a held pad shifts by 0.2 contrast, a hovered one by
    // 0.05.
    if (down)
        return c.contrasting (0.2f);
    if (highlighted)
        return c.contrasting (0.05f);
    return c;
}

void SlotPadPanel::PadButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto b = getLocalBounds().toFloat();
    const auto x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();

    // The outer ring shows the button-on colour while a drag hovers over the pad, and black
    // otherwise.
    g.setColour (dragOver ? findColour (juce::TextButton::buttonOnColourId) : juce::Colours::black);
    // Each inset rectangle is wrapped in jmax so that a tiny button never gets a negative width or
    // height.
    g.drawRoundedRectangle (x + 1.0f, y + 1.0f, juce::jmax (w, 2.0f) - 2.0f, juce::jmax (h, 2.0f) - 2.0f, 4.0f, 2.0f);

    // White while the toggle is on, which updatePlayingState sets while this pad's file plays, and
    // grey otherwise; the inner ring and the letter share this colour.
    const auto face = adjust (getToggleState() ? juce::Colours::white : juce::Colour (0xffaaaaaa), highlighted, down);
    g.setColour (face);
    g.drawRoundedRectangle (x + 4.0f, y + 4.0f, juce::jmax (w, 8.0f) - 8.0f, juce::jmax (h, 8.0f) - 8.0f, 2.0f, 4.0f);

    const juce::Rectangle<float> body (x + 5.0f, y + 5.0f, juce::jmax (w, 10.0f) - 10.0f, juce::jmax (h, 10.0f) - 10.0f);
    // The body's vertical gradient gets the same focus, enablement and press adjustment as the
    // face.
    g.setGradientFill (juce::ColourGradient::vertical (adjust (juce::Colour (0xff303030), highlighted, down), body.getY(), adjust (juce::Colour (0xff1c1c1c), highlighted, down), body.getBottom()));
    g.fillRect (body);

    g.setColour (face);
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (getButtonText(), juce::Rectangle<float> (x + 9.0f, y + 7.0f, juce::jmax (w, 18.0f) - 18.0f, juce::jmax (h, 14.0f) - 14.0f), juce::Justification::topLeft, false);
}

void SlotPadPanel::PadButton::setDragOver (bool shouldBeOver)
{
    // Each change repaints, so the ring highlight follows enter, exit and drop.
    dragOver = shouldBeOver;
    repaint();
}

bool SlotPadPanel::PadButton::isInterestedInDragSource (const SourceDetails& details)
{
    // Any drag whose description is not a sample is refused.
    return padkit::ui::DragDescription::isSample (details.description.toString());
}

void SlotPadPanel::PadButton::itemDragEnter (const SourceDetails&) { setDragOver (true); }
void SlotPadPanel::PadButton::itemDragExit (const SourceDetails&) { setDragOver (false); }

void SlotPadPanel::PadButton::itemDropped (const SourceDetails& details)
{
    // Cleared before any early return so that a refused drop does not leave the ring lit.
    setDragOver (false);

    if (! padkit::ui::DragDescription::isSample (details.description.toString()))
        return;

    // A sample drag names no file: the browser tree it came from holds the
    // selected items, whose unique names are the files' paths.
    if (auto* tree = dynamic_cast<juce::TreeView*> (details.sourceComponent.get()))
        if (const auto paths = FileDropRouter::getSelectedPaths (*tree); ! paths.isEmpty() && sampleDroppedCallback != nullptr)
            sampleDroppedCallback (paths);
}

bool SlotPadPanel::PadButton::isInterestedInFileDrag (const juce::StringArray& files)
{
    // The same audio test as the slot list, so a drop with nothing that could be audio is refused
    // as a whole.
    return padkit::service::DropPlanner::mayHoldAudio (files);
}

void SlotPadPanel::PadButton::fileDragEnter (const juce::StringArray&, int, int) { setDragOver (true); }
void SlotPadPanel::PadButton::fileDragExit (const juce::StringArray&) { setDragOver (false); }

void SlotPadPanel::PadButton::filesDropped (const juce::StringArray& files, int, int)
{
    setDragOver (false);

    // File paths go to the same callback as tree drags, so both reach onSampleDropped.
    if (isInterestedInFileDrag (files) && sampleDroppedCallback != nullptr)
        sampleDroppedCallback (files);
}

//==============================================================================
SlotPadPanel::SliderLookAndFeel::SliderLookAndFeel()
    : track (padkit::LookAndFeel::makeDrawable (SvgImages::slider_track))
    , thumb (padkit::LookAndFeel::makeDrawable (SvgImages::slider_thumb))
    , tick (padkit::LookAndFeel::makeDrawable (SvgImages::slider_tick))
{
    // White is the colour of the gain bar drawn from 0 dB.
    setColour (juce::Slider::trackColourId, juce::Colours::white);
}

int SlotPadPanel::SliderLookAndFeel::getSliderThumbRadius (juce::Slider&) { return 7; }

void SlotPadPanel::SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The custom drawing fits only one geometry: a horizontal slider of exactly areaWidth by
    // areaHeight with all three images loaded. Anything else falls back to the stock drawing.
    if (style != juce::Slider::LinearHorizontal || width != areaWidth || height != areaHeight || track == nullptr || thumb == nullptr || tick == nullptr)
        return juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    // A disabled slider draws its images at half opacity and shows no gain bar.
    const auto opacity = slider.isEnabled() ? 1.0f : 0.5f;
    const auto fx = (float) x, fy = (float) y, fw = (float) areaWidth;
    // Each size falls back to a fixed value when the drawable reports zero.
    const auto trackWidth = track->getWidth() > 0 ? (float) track->getWidth() : 67.0f;
    const auto tickWidth = tick->getWidth() > 0 ? (float) tick->getWidth() : 65.0f;
    const auto thumbWidth = thumb->getWidth() > 0 ? (float) thumb->getWidth() : 13.0f;
    const auto thumbHeight = thumb->getHeight() > 0 ? (float) thumb->getHeight() : 17.0f;

    // Track and tick marks are centred horizontally at fixed vertical offsets within the area.
    track->drawAt (g, fx + (fw - trackWidth) / 2.0f, fy + 7.5f, opacity);
    tick->drawAt (g, fx + (fw - tickWidth) / 2.0f, fy + 16.5f, opacity);

    const auto centre = fx + fw / 2.0f;

    // The bar runs from 0 dB to the value, so a cut and a boost read apart.
    if (slider.isEnabled())
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        juce::Path bar;
        bar.startNewSubPath (centre, fy + 10.0f);
        bar.lineTo (sliderPos, fy + 10.0f);
        g.strokePath (bar, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    // Pulled toward the centre so that the knob stays over the shorter track.
    const auto thumbX = sliderPos - thumbWidth / 2.0f + ((centre - sliderPos) / fw) * ((thumbWidth - trackWidth + fw) / 2.0f);

    // Example of thumbX with fx 0, fw 80, track 67 and thumb 13: at sliderPos 0 the thumb starts
    // at 0 with its centre at 6.5, the track's left end. At sliderPos 80 it starts at 67 with its
    // centre at 73.5, the track's right end.
    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x90), 10, {}).drawForRectangle (g, juce::Rectangle<float> (thumbX, fy + 5.0f, thumbWidth, thumbHeight).toType<int>());
    thumb->drawAt (g, thumbX, fy, opacity);
}

//==============================================================================
SlotPadPanel::SlotPadPanel (ISlotPadCommandDispatcher& d, int slotIndex)
    : dispatcher (d)
    , slot (slotIndex)
    , padButton (slotIndex)
{
    padButton.addListener (this);
    // Tree drags and file drops both end up in onSampleDropped.
    padButton.sampleDroppedCallback = [this] (const juce::StringArray& paths)
    { onSampleDropped (paths); };
    addAndMakeVisible (padButton);

    using Limits = padkit::dataset::DeviceLimits;
    gainSlider.setName ("gainSlider");
    gainSlider.setLookAndFeel (&sliderLookAndFeel);
    gainSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    gainSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The slider covers the device gain range in whole-dB steps.
    gainSlider.setRange (Limits::minGainDb, Limits::maxGainDb, 1.0);
    // 0 dB sits at the slider's middle, which is where drawLinearSlider starts the gain bar.
    gainSlider.setSkewFactorFromMidPoint (0.0);
    // A double-click resets the gain to 0 dB.
    gainSlider.setDoubleClickReturnValue (true, 0.0);
    // No notification, so setting up the slider does not send a gain command.
    gainSlider.setValue (0.0, juce::dontSendNotification);
    gainSlider.addListener (this);
    addAndMakeVisible (gainSlider);

    gainLabel.setFont (juce::Font (10.0f));
    gainLabel.setJustificationType (juce::Justification::centred);
    gainLabel.setText (formatGain (0.0), juce::dontSendNotification);
    // Clicks on the label pass through to whatever lies beneath it.
    gainLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (gainLabel);

    updateTooltip();
    setSize (panelWidth, panelHeight);

    // From here to the destructor the pad follows what the player plays.
    common::player::AudioPlayer::getInstance()->addChangeListener (this);
}

SlotPadPanel::~SlotPadPanel()
{
    // The editor root may have deleted the player already; it is not made again.
    if (auto* player = common::player::AudioPlayer::getInstanceWithoutCreating())
        player->removeChangeListener (this);

    gainSlider.removeListener (this);
    // Detached before the panel's members go, so that the slider keeps no pointer to a destroyed
    // look-and-feel.
    gainSlider.setLookAndFeel (nullptr);
    padButton.removeListener (this);
}

float SlotPadPanel::gainFromDb (double gainDb)
{
    // Converts dB to linear gain as 10^(dB/20): 0 dB gives 1.0 and -6 dB about 0.5. Anything at or
    // below -100 dB gives silence (0).
    return gainDb > -100.0 ? (float) std::pow (10.0, gainDb * 0.05) : 0.0f;
}

juce::String SlotPadPanel::formatGain (double gainDb)
{
    // The sign is always shown, with two decimals: 0 gives "+0.00dB" and -3.5 gives "-3.50dB".
    return juce::String::formatted ("%+.2lfdB", gainDb);
}

void SlotPadPanel::updateTooltip()
{
    // The placeholder is translated together with the text and filled in afterwards, so a
    // translation can move the letter.
    padButton.setTooltip (TRANS ("Play SLOT {slot} sample audio").replace ("{slot}", padLetter (slot)));
    gainSlider.setTooltip (TRANS ("Adjust SLOT {slot} gain").replace ("{slot}", padLetter (slot)));
}

void SlotPadPanel::updatePlayingState (const juce::URL& currentFile, bool isPlaying)
{
    // The pad is lit only while the player is playing and holds this pad's file.
    padButton.setToggleState (isPlaying && isThisPadsFile (currentFile), juce::dontSendNotification);
}

// An empty pad never matches, not even a player that holds no file.
bool SlotPadPanel::isThisPadsFile (const juce::URL& file) const
{
    // Compared as text: URL's own comparison compares empty post data with a
    // null pointer, which the sanitizer rejects.
    return ! audioFile.isEmpty() && file.toString (true) == audioFile.toString (true);
}

void SlotPadPanel::play (const PlayRequest& request)
{
    auto* player = common::player::AudioPlayer::getInstance();

    // The file is loaded only when the player holds a different one; loop, range, gain and start
    // or stop are applied on every press.
    if (! isThisPadsFile (player->getCurrentAudioFile()))
        player->loadAudioResource (request.audioFile, false);

    player->setLooping (request.loop);
    player->setPlaybackRange (request.range);
    player->setGain (request.gain);
    player->startOrStop (request.restart);
}

//==============================================================================
void SlotPadPanel::onSlotChanged (int idx, const SlotPadInfoData& info)
{
    if (idx != slot)
        return;

    // An empty File becomes an empty URL, which isThisPadsFile treats as no file.
    audioFile = info.audioFile == juce::File() ? juce::URL() : juce::URL (info.audioFile);

    // An empty pad takes drops without asking and has nothing to play.
    setEnabled (info.audioFile != juce::File());
    // Goes through the single-field handlers so that a full update and a partial update fill the
    // cache the same way.
    onSlotStartTimeChanged (idx, info.rangeStartSec);
    onSlotEndTimeChanged (idx, info.rangeEndSec);
    onSlotLoopChanged (idx, info.loop);
    onGainChanged (idx, info.gainDb);
}

void SlotPadPanel::onSlotStartTimeChanged (int idx, double seconds)
{
    // Only cached for the next press; nothing already playing is changed.
    if (idx == slot)
        start = seconds;
}

void SlotPadPanel::onSlotEndTimeChanged (int idx, double seconds)
{
    if (idx == slot)
        end = seconds;
}

void SlotPadPanel::onSlotLoopChanged (int idx, bool shouldLoop)
{
    // The loop flag also decides whether a click asks for a restart.
    if (idx == slot)
        loop = shouldLoop;
}

void SlotPadPanel::onGainChanged (int idx, float gainDb)
{
    if (idx != slot)
        return;

    // No notification, so a value pushed by the view model does not come back as another gain
    // command.
    gainSlider.setValue (gainDb, juce::dontSendNotification);
    gainLabel.setText (formatGain (gainDb), juce::dontSendNotification);

    // The gain is heard at once when the player holds this pad's file.
    if (auto* player = common::player::AudioPlayer::getInstanceWithoutCreating())
        if (isThisPadsFile (player->getCurrentAudioFile()))
            player->setGain (gainFromDb (gainSlider.getValue()));
}

//==============================================================================
void SlotPadPanel::paint (juce::Graphics& g)
{
    const auto button = padButton.getBounds();
    const juce::Colour base (shadowBase);

    // A light narrow shadow above the button and a darker, wider one below it.
    juce::DropShadow (base.withMultipliedLightness (1.2f), 2, {}).drawForRectangle (g, button.translated (0, -2));
    juce::DropShadow (base.withMultipliedLightness (0.6f), 10, {}).drawForRectangle (g, button.translated (0, 5));
}

void SlotPadPanel::resized()
{
    const auto w = getWidth();
    // The pad is centred horizontally 11 px from the top, with the slider 12 px below it and the
    // label 3 px under the slider.
    padButton.setBounds ((w - PadButton::size) / 2, 11, PadButton::size, PadButton::size);
    gainSlider.setBounds (0, padButton.getBottom() + 12, w, 23);
    gainLabel.setBounds (0, gainSlider.getBottom() + 3, w, 11);
}

void SlotPadPanel::buttonClicked (juce::Button* button)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    if (button != &padButton)
        return;

    // A one-shot pad asks for a restart on every click; a looping pad does not.
    press (! loop);
}

void SlotPadPanel::togglePlayback()
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // Never asks for a restart, and does nothing on a disabled, empty pad.
    if (isEnabled())
        press (false);
}

// The request's range end is held at or after its start: start 2.0 s with end 1.5 s gives the
// range 2.0 to 2.0.
void SlotPadPanel::press (bool restart)
{
    // Built in place: copy-assigning a URL with no post data trips the
    // sanitizer inside the framework.
    const PlayRequest request{ audioFile, { start, juce::jmax (end, start) }, loop, gainFromDb (gainSlider.getValue()), restart };

    // A set handler takes the request in place of play(), which is then not called.
    if (onPlayRequested != nullptr)
        onPlayRequested (request);
    else
        play (request);

    // Listeners hear of the press synchronously, after the request has been handled.
    sendSynchronousChangeMessage();
}

void SlotPadPanel::sliderValueChanged (juce::Slider* slider)
{
    // Only the gain slider is handled.
    if (slider != &gainSlider)
        return;

    // The label follows when the view model answers with onGainChanged().
    dispatcher.invokeChangeGainDbCmd (slot, (float) gainSlider.getValue());
}

// A drag of the gain slider is one undo step, however many values it passed.
void SlotPadPanel::sliderDragStarted (juce::Slider* slider)
{
    if (slider == &gainSlider)
        dispatcher.invokeBeginEditGesture();
}

void SlotPadPanel::sliderDragEnded (juce::Slider* slider)
{
    if (slider == &gainSlider)
        dispatcher.invokeEndEditGesture();
}

void SlotPadPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* player = common::player::AudioPlayer::getInstanceWithoutCreating();

    // Messages from any other broadcaster are ignored, as is any message once the player is gone.
    if (player != nullptr && source == player)
        updatePlayingState (player->getCurrentAudioFile(), player->isPlaying());
}

void SlotPadPanel::onSampleDropped (const juce::StringArray& paths)
{
    // The assign actions may run later, from the overwrite confirmation, so they reach the panel
    // only through a SafePointer and do nothing if it has been deleted.
    const juce::Component::SafePointer<SlotPadPanel> safe (this);
    FileDropRouter::Actions actions;
    // Called synchronously by route, so capturing this is enough here. Without a slotHasAudio
    // hook, only this pad's own slot can count as holding audio, judged by whether the button is
    // enabled.
    actions.slotHasAudio = [this] (int s)
    { return slotHasAudio != nullptr ? slotHasAudio (s) : (s == slot && padButton.isEnabled()); };
    actions.assignOne = [safe] (const juce::File& file)
    {
        if (safe != nullptr)
            safe->dispatcher.invokeAssignAudioCmd (safe->slot, file);
    };
    actions.assignMany = [safe] (const juce::StringArray& many)
    {
        if (safe != nullptr)
            safe->dispatcher.invokeAssignAudioFilesCmd (safe->slot, many);
    };

    // Both assign actions start at this pad's slot.
    FileDropRouter::route (paths, slot, actions);
}
} // namespace padkit::slot
