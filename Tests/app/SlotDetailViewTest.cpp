// The slot detail editor in-process: what it sends for each gesture (through a
// recording dispatcher), what it shows for each notification, the dialogs it
// opens, the preview through the player, the BPM guide, and its place in the
// editor with a real service.

#include "padkit/slot_detail/SlotDetailView.h"
#include "AlertDriver.h"
#include "MainComponent.h"
#include "common/AppConstants.h"
#include "common/AppSettings.h"
#include "common/player/AudioPlayer.h"
#include "padkit/PadkitComponent.h"
#include "padkit/ServiceFixture.h"
#include "padkit/slot/SlotView.h"
#include "padkit/slot_detail/AudioThumbnailComponent.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/Spotlight.h"
#include "padkit/ui/UiTestHelpers.h"

#include <climits>

namespace
{
using padkit::slot_detail::SlotDetailInfoData;
using padkit::slot_detail::SlotDetailView;
using padkit::ui::DialogHelper;
using padkit::ui::Spotlight;

/** Every command the view sends, as one line of text. */
struct RecordingDispatcher : padkit::slot_detail::ISlotDetailCommandDispathcer
{
    juce::StringArray sent;
    // A value of -1 means no time of that kind has been sent since the fixture was built.
    double lastStart = -1.0, lastEnd = -1.0; // exact, where the log rounds

    void log (const juce::String& line) { sent.add (line); }
    // Integer values arrive in hundredths: 120 BPM logs as "bpm 12000", 4 beats as "half 400".
    void invokeChangeBpmCmd (const int& v) override { log ("bpm " + juce::String (v)); }
    void invokeChangeBeatCmd (const int& v) override { log ("beat " + juce::String (v)); }
    void invokeHalfBeatCmd (const int& v) override { log ("half " + juce::String (v)); }
    void invokeDoubleBeatCmd (const int& v) override { log ("double " + juce::String (v)); }
    void invokeChangeStartTimeCmd (const double& v) override
    {
        // Times are logged to three decimals, milliseconds, and gain to two.
        log ("start " + juce::String (v, 3));
        lastStart = v;
    }
    void invokeChangeEndTimeCmd (const double& v) override
    {
        log ("end " + juce::String (v, 3));
        lastEnd = v;
    }
    void invokeChangeSlotTimeRangeCmd (const double& a, const double& b) override { log ("range " + juce::String (a, 3) + " " + juce::String (b, 3)); }
    void invokeChangeGainDbCmd (const float& v) override { log ("gain " + juce::String (v, 2)); }
    void invokeChangeLoopModeCmd (const bool& v) override { log (juce::String ("loop ") + (v ? "on" : "off")); }
    void invokeChangeCalcBpmModeCmd (const bool& v) override { log (juce::String ("calcMode ") + (v ? "on" : "off")); }
    void invokeCalcBpmCmd (const int& v) override { log ("calc " + juce::String (v)); }
    void invokeTrimSilenceCmd() override { log ("trimSilence"); }
    void invokeNormalizeGainCmd() override { log ("normalize"); }
    void requestBpmEstimate() override { log ("estimateBpm"); }
    void invokeBeginEditGesture() override { log ("begin"); }
    // The gesture's end logs a bare "end", told apart from end-time lines by their value.
    void invokeEndEditGesture() override { log ("end"); }
};

struct SlotDetailViewFixture : test::ServiceFixture
{
    // The look and feel is the default for the fixture's lifetime; the pointer lets TearDown drop
    // it after the view is gone.
    padkit::LookAndFeel lookAndFeel;
    std::unique_ptr<test::ui::ScopedDefaultLookAndFeel> defaultLookAndFeel;
    RecordingDispatcher dispatcher;
    // A plain component in place of the editor; it holds the view and the spotlight, and the
    // spotlight tests compare areas in its coordinates.
    juce::Component editor;
    std::unique_ptr<SlotDetailView> view;
    juce::File wav;

    void SetUp() override
    {
        ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
        ServiceFixture::SetUp();
        common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");
        defaultLookAndFeel = std::make_unique<test::ui::ScopedDefaultLookAndFeel> (lookAndFeel);
        wav = makeWav ("tone.wav", 4.0);

        editor.setBounds (0, 0, 900, 400);
        editor.setVisible (true);
        view = std::make_unique<SlotDetailView> (dispatcher);
        // The view is 413 px wide; the layout test's numbers follow from it, such as the
        // thumbnail's 10 + 393 + 10.
        view->setBounds (480, 10, 413, 350);
        editor.addAndMakeVisible (*view);
        // The spotlight is added hidden, as an overlay over the whole editor area, shown only by
        // the guide or a drop highlight.
        editor.addChildComponent (Spotlight::getInstance());
    }

    void TearDown() override
    {
        // Alerts are deleted and pumped away first; the spotlight is taken out of the editor
        // before its singleton is deleted, and the view is destroyed before the player and the
        // look and feel it uses.
        DialogHelper::deleteAllResources();
        test::pumpFor (20);
        editor.removeChildComponent (Spotlight::getInstance());
        Spotlight::deleteInstance();
        view.reset();
        common::player::AudioPlayer::deleteInstance();
        defaultLookAndFeel.reset();
        common::AppSettingsSingleton::deleteInstance();
    }

    // A slot playing 0.5 s to 2.5 s of a 4 s file, so the time label shows a range of 2 s; the BPM
    // defaults to 120.
    SlotDetailInfoData slot (int index, double bpm = 120.0)
    {
        SlotDetailInfoData info;
        info.slotIdx = index;
        info.audioFile = wav;
        info.rangeStartSec = 0.5;
        info.rangeEndSec = 2.5;
        info.lengthSec = 4.0;
        info.gainDb = -6.0f;
        info.beats = 4.0;
        info.bpm = bpm;
        return info;
    }

    void load (const SlotDetailInfoData& info)
    {
        // Pushed as a model notification; the log is cleared after the pump, so each test sees
        // only what its own steps send.
        view->onSlotDetailChanged (info, false);
        test::pumpFor (20);
        dispatcher.sent.clear();
    }

    // Only a modal alert counts; once closed, an alert DialogHelper still holds reads as null.
    juce::AlertWindow* modalAlert() const
    {
        auto* alert = DialogHelper::getCurrentAlert();
        return alert != nullptr && alert->isCurrentlyModal() ? alert : nullptr;
    }

    bool press (const juce::String& buttonText)
    {
        return test::app::pressAlertButton (modalAlert(), buttonText);
    }

    void click (juce::Button& b)
    {
        b.triggerClick();
        test::pumpFor (30);
    }

    // The centre of c in the editor's coordinates, where the spotlight tests aim their clicks.
    juce::Point<int> centreInEditor (juce::Component& c) { return editor.getLocalArea (&c, c.getLocalBounds()).getCentre(); }
};

TEST_F (SlotDetailViewFixture, LoopIsOfferedOnlyOnSlotsCAndD)
{
    for (int index = 0; index < 4; ++index)
    {
        load (slot (index));
        // Indexes 2 and 3 are slots C and D; only they may loop, and the others explain that in
        // the tooltip.
        const auto loopable = index >= 2;
        EXPECT_TRUE (view->isEnabled());
        EXPECT_EQ (view->getLoopButton().isEnabled(), loopable) << index;
        EXPECT_EQ (view->getLoopButton().getTooltip(), loopable ? "Loop playback in sync with BPM" : "This SLOT does not support loop playback.") << index;
        EXPECT_TRUE (view->getOneShotButton().getToggleState());
    }

    // No audio: nothing to edit and neither mode shown.
    auto empty = slot (3);
    // With no audio the whole view is disabled and neither play mode is toggled.
    empty.audioFile = juce::File();
    load (empty);
    EXPECT_FALSE (view->isEnabled());
    EXPECT_FALSE (view->getOneShotButton().getToggleState());
    EXPECT_FALSE (view->getLoopButton().getToggleState());
}

TEST_F (SlotDetailViewFixture, LoopWithoutBpmAsksForOneInRange)
{
    load (slot (2, 0.0));
    EXPECT_EQ (view->getBpmLabel().getText(), "0.00");
    click (view->getLoopButton());
    ASSERT_NE (modalAlert(), nullptr);

    // The refused texts lie just under and well above the accepted range, or are empty; each
    // leaves the dialog open and sends nothing.
    for (const auto* refused : { "39.99", "1000", "" })
    {
        modalAlert()->getTextEditor ("text")->setText (refused);
        ASSERT_TRUE (press ("OK"));
        EXPECT_NE (modalAlert(), nullptr) << refused;
        EXPECT_TRUE (dispatcher.sent.isEmpty()) << refused;
    }

    modalAlert()->getTextEditor ("text")->setText ("120");
    ASSERT_TRUE (press ("OK"));
    EXPECT_EQ (modalAlert(), nullptr);
    // The accepted BPM goes out in hundredths together with loop on, inside one edit gesture.
    EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "begin", "bpm 12000", "loop on", "end" }));

    // With a BPM the loop goes on at once; one-shot goes back.
    load (slot (2, 98.5));
    click (view->getLoopButton());
    click (view->getOneShotButton());
    EXPECT_EQ (modalAlert(), nullptr);
    EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "loop on", "loop off" }));
}

TEST_F (SlotDetailViewFixture, BeatButtonsSendTheShownCountInHundredths)
{
    // Calculation mode is switched on first, since the beat box is disabled outside it.
    load (slot (2));
    view->getBpmCalcButton().setToggleState (true, juce::sendNotificationSync);
    dispatcher.sent.clear();

    struct Case
    {
        const char* beats;
        juce::Button& button;
        const char* expected; // empty: nothing sent
    };

    // The shown count is sent in hundredths as it stands, not halved or doubled by the view: "4"
    // gives 400 for both buttons, "0" and "0.02" go out, "0.01" and "-4" send nothing.
    const std::vector<Case> cases{
        { "0", view->getHalfBeatButton(), "half 0" },
        { "0.01", view->getHalfBeatButton(), "" },
        { "-4", view->getHalfBeatButton(), "" },
        { "4", view->getHalfBeatButton(), "half 400" },
        { "0.02", view->getHalfBeatButton(), "half 2" },
        { "4", view->getDoubleBeatButton(), "double 400" },
        { "2.5", view->getCalcBpmButton(), "calc 250" },
    };

    for (const auto& c : cases)
    {
        dispatcher.sent.clear();
        view->getBeatComboBox().setText (c.beats, juce::dontSendNotification);
        click (c.button);
        EXPECT_EQ (dispatcher.sent.joinIntoString (","), juce::String (c.expected)) << c.beats << " " << c.button.getName();
    }
}

TEST_F (SlotDetailViewFixture, TextsBecomeHundredthsWithoutFloatingPointLossOrOverflow)
{
    // Digits past the second decimal are dropped, not rounded ("99.999" gives 9999); text that is
    // not a number gives 0, and values beyond int are clamped to INT_MAX or INT_MIN.
    const std::vector<std::pair<const char*, int>> cases{
        { "120", 12000 },
        { "120.29", 12029 },
        { "0.57", 57 },
        { "99.999", 9999 },
        { "-4", -400 },
        { "abc", 0 },
        { "", 0 },
        { "99999999999", INT_MAX },
        { "-1e300", INT_MIN },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (SlotDetailView::toHundredths (text), expected) << text;
}

TEST_F (SlotDetailViewFixture, ValueChangesGoOutAsCommands)
{
    load (slot (3));

    // Each change goes out as its own command, without begin and end gesture lines.
    view->getBpmLabel().setText ("98.76", juce::sendNotificationSync);
    view->getGainSlider().getSlider().setValue (3.5, juce::sendNotificationSync);
    view->getStartTime().getSlider().setValue (1.25, juce::sendNotificationSync);
    view->getEndTime().getSlider().setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "bpm 9876", "gain 3.50", "start 1.250", "end 3.000" }));

    // The beats box tells its change a moment later.
    dispatcher.sent.clear();
    view->getBpmCalcButton().setToggleState (true, juce::sendNotificationSync);
    // Item 5 of the beat box stands for 8 beats, sent as 800; the box reports its change
    // asynchronously, so the test pumps 30 ms first.
    view->getBeatComboBox().setSelectedId (5, juce::sendNotificationSync);
    test::pumpFor (30);
    EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "calcMode on", "beat 800" }));
}

TEST_F (SlotDetailViewFixture, ShowsWhatTheModelPushes)
{
    load (slot (3));

    // The time label shows the range's length: 2.5 − 0.5 = 2 s.
    EXPECT_EQ (view->getTimeLabel().getText(), "0:02.000");
    EXPECT_EQ (view->getStartTime().getSlider().getTextFromValue (view->getStartTime().getValue()), "0:00.500");
    EXPECT_EQ (view->getBeatComboBox().getText(), "4.00");
    EXPECT_EQ (view->getBpmLabel().getText(), "120.00");
    EXPECT_DOUBLE_EQ (view->getGainSlider().getSlider().getValue(), -6.0);
    EXPECT_DOUBLE_EQ (view->getEndTime().getSlider().getMaximum(), 4.0);

    view->onSlotStartTimeChanged (1.5);
    // An end of 65 s is held to the 4 s file, so the length becomes 4 − 1.5 = 2.5 s, as the label
    // then shows.
    view->onSlotEndTimeChanged (65.0);
    view->onSlotBeatChanged (2.5);
    // 140.126 is shown to two decimals, 140.13.
    view->onSlotBpmChanged (140.126);
    view->onSlotLoopChanged (true);
    view->onSlotGainChanged (2.0f);

    EXPECT_EQ (view->getTimeLabel().getText(), "0:02.500"); // the end is limited to the file
    EXPECT_EQ (view->getBeatComboBox().getText(), "2.50");
    EXPECT_EQ (view->getBpmLabel().getText(), "140.13");
    EXPECT_TRUE (view->getLoopButton().getToggleState());
    EXPECT_FALSE (view->getOneShotButton().getToggleState());
    EXPECT_DOUBLE_EQ (view->getGainSlider().getSlider().getValue(), 2.0);
    // Notifications from the model only update the display; none is sent back.
    EXPECT_TRUE (dispatcher.sent.isEmpty());
}

TEST_F (SlotDetailViewFixture, MarkersNeverCrossAndAreReportedWhenDropped)
{
    load (slot (3));

    // Dragging: shown at once, not sent.
    view->onStartMarkerMoved (3.0, juce::dontSendNotification);
    EXPECT_NEAR (view->getStartTime().getValue(), 2.499, 1.0e-9);
    EXPECT_EQ (view->getTimeLabel().getText(), "0:00.001");
    EXPECT_TRUE (dispatcher.sent.isEmpty());

    // Dropped past the end: sent as 1 ms before it, even when the field
    // already shows that value.
    view->onStartMarkerMoved (3.2, juce::sendNotificationSync);
    // 0.2 lies before the start at 2.499, so the end goes out 1 ms after it, at 2.500; 3.5 lies
    // inside the 4 s file and goes out as dropped.
    view->onEndMarkerMoved (0.2, juce::sendNotificationSync);
    view->onEndMarkerMoved (3.5, juce::sendNotificationSync);
    EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "start 2.499", "end 2.500", "end 3.500" }));
}

TEST_F (SlotDetailViewFixture, CalculationModeSwitchesTheFieldsAndASlotStartsOutsideIt)
{
    // Outside calculation mode the BPM field is edited directly, the beat box is disabled and the
    // calculate button hidden.
    load (slot (3));
    auto& calc = view->getBpmCalcButton();
    EXPECT_TRUE (view->getBpmLabel().isEnabled());
    EXPECT_FALSE (view->getBeatComboBox().isEnabled());
    EXPECT_FALSE (view->getCalcBpmButton().isVisible());

    click (calc);
    EXPECT_TRUE (calc.getToggleState());
    EXPECT_FALSE (view->getBpmLabel().isEnabled());
    EXPECT_TRUE (view->getBeatComboBox().isEnabled());
    EXPECT_TRUE (view->getCalcBpmButton().isVisible());
    EXPECT_TRUE (view->getCalcBpmButton().isEnabled());

    // Loading another slot leaves calculation mode, and that is sent as "calcMode off".
    view->onSlotDetailChanged (slot (2), false);
    EXPECT_FALSE (calc.getToggleState());
    EXPECT_FALSE (view->getCalcBpmButton().isVisible());
    EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "calcMode on", "calcMode off" }));
}

TEST_F (SlotDetailViewFixture, ACalculatedBpmIsOfferedOnlyInCalculationModeAndAppliedOnYes)
{
    load (slot (3));
    // Outside calculation mode a calculated BPM is ignored and no dialog appears.
    view->onSlotBpmCalculated (98.0);
    EXPECT_EQ (modalAlert(), nullptr);

    // Applying sends the BPM even when the field shows it already, so the
    // range found in the mode is kept with it; then the mode ends.
    for (const auto bpm : { 120.5, 120.5 })
    {
        view->getBpmCalcButton().setToggleState (true, juce::sendNotificationSync);
        dispatcher.sent.clear();
        view->onSlotBpmCalculated (bpm);
        ASSERT_NE (modalAlert(), nullptr);
        // The dialog's name carries the BPM to two decimals.
        EXPECT_TRUE (modalAlert()->getName().contains (" 120.50")) << modalAlert()->getName();
        ASSERT_TRUE (press ("Yes"));
        EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "bpm 12050", "calcMode off" }));
        EXPECT_EQ (view->getBpmLabel().getText(), "120.50");
    }

    view->getBpmCalcButton().setToggleState (true, juce::sendNotificationSync);
    dispatcher.sent.clear();
    // No leaves everything as it was: nothing is sent and calculation mode stays on.
    view->onSlotBpmCalculated (77.0);
    ASSERT_TRUE (press ("No"));
    EXPECT_TRUE (dispatcher.sent.isEmpty());
    EXPECT_TRUE (view->getBpmCalcButton().getToggleState());
}

TEST_F (SlotDetailViewFixture, PlayPreviewsTheRangeAndTogglesWithThePlayer)
{
    load (slot (3));
    auto& player = *common::player::AudioPlayer::getInstance();
    auto& play = view->getPlayButton();
    EXPECT_EQ (play.getTooltip(), "Play");

    // Another file in the player: the slot's file is loaded first.
    player.loadAudioResource (juce::URL(), false);
    view->getLoopButton().setToggleState (true, juce::dontSendNotification);
    click (play);
    test::pumpUntil ([&]
                     { return play.getToggleState(); },
                     2000);

    // The two URLs are compared without their parameters.
    EXPECT_EQ (player.getCurrentAudioFile().toString (false), juce::URL (wav).toString (false));
    EXPECT_TRUE (player.isPlaying());
    EXPECT_TRUE (play.getToggleState());
    EXPECT_EQ (play.getTooltip(), "Stop");

    click (play);
    test::pumpUntil ([&]
                     { return ! play.getToggleState(); },
                     2000);
    EXPECT_FALSE (player.isPlaying());
    EXPECT_EQ (play.getTooltip(), "Play");

    // A slot file that vanished: the player reports it, nothing plays.
    int errors = 0;
    player.setErrorHandler ([&errors]
                            { ++errors; });
    // The file is deleted and the slot reloaded, so pressing play finds no audio; the player's
    // error handler must have been called at least once and the button must not stay on.
    ASSERT_TRUE (wav.deleteFile());
    view->onSlotDetailChanged (slot (3), true);
    click (play);
    test::pumpFor (100);
    EXPECT_GE (errors, 1);
    EXPECT_FALSE (player.isPlaying());
    EXPECT_FALSE (play.getToggleState());
}

TEST_F (SlotDetailViewFixture, HintRunsTheFourStepGuideAndPutsTheCalculateButtonBack)
{
    load (slot (3));
    auto* spotlight = Spotlight::getInstance();
    EXPECT_FALSE (view->getCalcBpmButton().isVisible());

    click (view->getHintButton());
    // The guide's four steps in order; for each, the spotlight's clip must equal that control's
    // area in editor coordinates and its message must end with "(n/4)".
    const std::vector<juce::Component*> steps{ &view->getBpmCalcButton(), &view->getThumbnail(), &view->getBeatComboBox(), &view->getCalcBpmButton() };

    for (size_t i = 0; i < steps.size(); ++i)
    {
        ASSERT_TRUE (spotlight->isVisible()) << i;
        // The calculate button is shown throughout the guide even outside calculation mode, and
        // hidden again after it.
        EXPECT_TRUE (view->getCalcBpmButton().isVisible());
        EXPECT_EQ (spotlight->getClipBounds(), editor.getLocalArea (steps[i], steps[i]->getLocalBounds())) << i;
        EXPECT_TRUE (spotlight->getMessage().endsWith ("(" + juce::String ((int) i + 1) + "/4)"));

        // A click on the highlighted control itself is the overlay's.
        const auto where = centreInEditor (*steps[i]);
        // The spotlight covers the highlighted control, so the synthesised mouse-up goes to the
        // overlay and moves the guide on; after the fourth step it closes.
        ASSERT_EQ (editor.getComponentAt (where), spotlight);
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto local = spotlight->getLocalPoint (&editor, where).toFloat();
        const auto now = juce::Time::getCurrentTime();
        spotlight->mouseUp (juce::MouseEvent (source, local, {}, 1.0f, 0, 0, 0, 0, spotlight, spotlight, now, local, now, 1, false));
    }

    EXPECT_FALSE (spotlight->isVisible());
    EXPECT_FALSE (view->getCalcBpmButton().isVisible());
    EXPECT_TRUE (dispatcher.sent.isEmpty());
}

TEST_F (SlotDetailViewFixture, AKnobTurnIsOneGesture)
{
    load (slot (3));
    auto& knob = view->getGainSlider().getSlider();
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // Builds a mouse event at the knob's horizontal centre and a given height, with the press
    // recorded at the knob's centre and one time for every event.
    const auto event = [&] (float y, juce::ModifierKeys mods)
    {
        const juce::Point<float> at (knob.getWidth() / 2.0f, y);
        return juce::MouseEvent (source, at, mods, 1.0f, 0, 0, 0, 0, &knob, &knob, now, { knob.getWidth() / 2.0f, knob.getHeight() / 2.0f }, now, 1, false);
    };

    const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // Press, drag up by 20 and 40 px, then release with no button held, as one turn of the knob.
    knob.mouseDown (event (knob.getHeight() / 2.0f, down));
    knob.mouseDrag (event (knob.getHeight() / 2.0f - 20.0f, down));
    knob.mouseDrag (event (knob.getHeight() / 2.0f - 40.0f, down));
    knob.mouseUp (event (knob.getHeight() / 2.0f - 40.0f, {}));

    // Whatever values the turn passed go out between its begin and its end.
    ASSERT_GE (dispatcher.sent.size(), 2);
    EXPECT_EQ (dispatcher.sent[0], "begin");
    EXPECT_EQ (dispatcher.sent[dispatcher.sent.size() - 1], "end");

    // Every line between the first and the last is a gain value.
    for (int i = 1; i < dispatcher.sent.size() - 1; ++i)
        EXPECT_TRUE (dispatcher.sent[i].startsWith ("gain ")) << dispatcher.sent[i];
}

TEST_F (SlotDetailViewFixture, TooltipsFollowTheLanguage)
{
    load (slot (1));
    common::AppSettingsSingleton::getInstance()->setGuiLangId ("de");
    // The German mappings are read from de.txt in the translations folder; onLanguageChanged makes
    // the view read its texts again.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (common::AppConstants::getTranslationsDir().getChildFile ("de.txt"), false));
    view->onLanguageChanged();

    EXPECT_EQ (view->getZoomInButton().getTooltip(), "Vergrößern");
    EXPECT_EQ (view->getLoopButton().getTooltip(), "Dieser SLOT unterstützt keine Loop-Wiedergabe.");
    EXPECT_EQ (view->getCalcBpmButton().getButtonText(), "Berechnen");
    // The test expects this label to stay as in English under the German mappings.
    EXPECT_EQ (view->getBpmCalcButton().getButtonText(), "BPM Calculation");
    EXPECT_EQ (view->getGainSlider().getIncreaseButton().getTooltip(), "Erhöhen");
    // The mappings are cleared, so the tests after this one run in English.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST_F (SlotDetailViewFixture, LaysOutAndPaintsTheArea)
{
    load (slot (3));
    // The 1x render is used for the pixel checks; a 2x render is only saved as a picture.
    const auto image = test::ui::render (*view);
    test::ui::savePng (test::ui::render (*view, 2.0f), test::ui::screenshotsDir ("slot-detail").getChildFile ("slot-detail-view-2x.png"));

    // Margins of 10 px on both sides: 10 + 393 + 10 = 413, the view's width, and the hint button
    // ends at 413 − 10 = 403.
    EXPECT_EQ (view->getThumbnail().getBounds(), juce::Rectangle<int> (10, 60, 393, 85));
    EXPECT_EQ (view->getTimeLabel().getBounds(), juce::Rectangle<int> (139, 149, 135, 26));
    EXPECT_EQ (view->getPlayButton().getBounds(), juce::Rectangle<int> (10, 222, 110, 42));
    EXPECT_EQ (view->getBpmLabel().getBounds(), juce::Rectangle<int> (240, 213, 163, 30));
    EXPECT_EQ (view->getGainSlider().getBounds(), juce::Rectangle<int> (145, 222, 70, 90));
    EXPECT_EQ (view->getHintButton().getBounds().getRight(), 403);

    // The waveform band is black; the area around it the view's grey.
    EXPECT_EQ (image.getPixelAt (12, 50), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (5, 300), juce::Colour (SlotDetailView::backgroundColour));
    // The BPM field is black behind its text.
    EXPECT_EQ (image.getPixelAt (243, 216), juce::Colours::black);
}

//==============================================================================
TEST (SlotDetailViewInEditor, TheEditorShowsTheSelectedSlotAndHighlightsTheSlotListForDrops)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedProjectDir project;
    test::ScopedTempDir sources;
    common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");

    {
        MainComponent main;
        main.setSize (1280, 800);
        auto& editor = main.getEditor();
        auto* view = editor.getSlotDetailView();
        ASSERT_NE (view, nullptr);
        // Within 1 px of the area the editor reserves for the view.
        EXPECT_NEAR (view->getX(), editor.getSlotDetailViewArea().getX(), 1);
        EXPECT_EQ (view->getHeight(), padkit::PadkitComponent::upperRowHeight);
        EXPECT_FALSE (view->isEnabled());

        // Quarter-second bursts, so the waveform shows the beat.
        const auto file = test::writeStereoWav (sources / "loop.wav", 3.0, 48000.0, [] (int n)
                                                { return (n / 12000) % 2 == 1 ? 0.6f * std::sin ((float) n * 0.01f) : 0.0f; });

        auto& service = editor.getService();
        // Slot 2 is slot C, which may loop; changeBpm takes hundredths, so 12000 shows as
        // "120.00".
        ASSERT_TRUE (service.selectBank (0));
        ASSERT_TRUE (service.assignAudioFile (2, file));
        ASSERT_TRUE (service.selectSlot (2));
        ASSERT_TRUE (service.changeBpm (2, 12000));
        test::pumpFor (100);

        EXPECT_TRUE (view->isEnabled());
        EXPECT_TRUE (view->getLoopButton().isEnabled());
        EXPECT_EQ (view->getBpmLabel().getText(), "120.00");

        // A sample dragged from the browser: only the slot list stays bright
        // and takes the drop.
        Spotlight::showDropHighlight (Spotlight::slotViewArea);
        auto* slotView = editor.getSlotView();
        const auto inSlotView = editor.getLocalArea (slotView, slotView->getLocalBounds()).getCentre();
        EXPECT_NE (editor.getComponentAt (inSlotView), Spotlight::getInstance());
        EXPECT_EQ (editor.getComponentAt (editor.getLocalArea (view, view->getLocalBounds()).getCentre()), Spotlight::getInstance());
        Spotlight::hideDropHighlight();

        const auto image = main.createComponentSnapshot (main.getLocalBounds(), true, 1.0f);
        const juce::File dir (ZENTO_SCREENSHOT_DIR);
        dir.createDirectory();
        EXPECT_TRUE (test::ui::savePng (image, dir.getChildFile ("editor-slot-detail-1x.png")));
        // Slot A is filled before this editor closes, so the second MainComponent, on the same
        // project folder, finds it.
        ASSERT_TRUE (service.assignAudioFile (0, file));
    }

    // The next start shows slot A, which the list shows selected, at once.
    {
        MainComponent main;
        main.setSize (1280, 800);
        test::pumpFor (50);
        auto* view = main.getEditor().getSlotDetailView();
        // At the next start the first row is selected and the view already holds its file, without
        // any selection by the test.
        EXPECT_EQ (main.getEditor().getSlotView()->getTable().getSelectedRow(), 0);
        EXPECT_TRUE (view->isEnabled());
        EXPECT_FALSE (view->getAudioFile().isEmpty());
    }

    // The settings singleton goes before the project folder, which is released when its scope
    // ends.
    common::AppSettingsSingleton::deleteInstance();
}
} // namespace

//==============================================================================
// The editing aids.

namespace
{
/** A 100 Hz tone at 96 kHz whose channel sum changes sign just before every
    480th frame: a crossing at each multiple of 5 ms, none in between. */
juce::File writeCrossings (const juce::File& file)
{
    // The half-frame offset keeps every sample off exactly zero: the sine crosses at n + 0.5 =
    // 480k, between frames 480k − 1 and 480k, since a 100 Hz half period at 96 kHz is 480 frames.
    return test::writeStereoWav (file, 2.0, 96000.0, [] (int n)
                                 { return 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 100.0 * (n + 0.5) / 96000.0); });
}

// Truncates to a frame at 96 kHz: 0.705 s is frame 67680 = 141 × 480.
juce::int64 frameOf (double seconds) { return (juce::int64) (seconds * 96000.0); }
} // namespace

TEST_F (SlotDetailViewFixture, TrimAndNormalizeGoOutAsCommandsAndNeedAudio)
{
    load (slot (1));
    for (auto* button : { &view->getTrimSilenceButton(), &view->getNormalizeButton() })
    {
        EXPECT_TRUE (button->isVisible() && button->isEnabled());
        EXPECT_TRUE (view->getLocalBounds().contains (button->getBounds()));
    }

    click (view->getTrimSilenceButton());
    click (view->getNormalizeButton());
    EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "trimSilence", "normalize" }));

    auto empty = slot (1);
    empty.audioFile = juce::File();
    load (empty);
    EXPECT_FALSE (view->getTrimSilenceButton().isEnabled());
    EXPECT_FALSE (view->getNormalizeButton().isEnabled());
}

TEST_F (SlotDetailViewFixture, SnappedMarkersLandOnZeroCrossingsTypedTimesDoNot)
{
    auto info = slot (2);
    info.audioFile = writeCrossings (sources / "crossings.wav");
    info.lengthSec = 2.0;
    info.rangeStartSec = 0.5;
    info.rangeEndSec = 1.5;
    load (info);
    ASSERT_FALSE (view->getSnapButton().getToggleState());

    // Off: the drop goes out as the field's milliseconds.
    view->onStartMarkerMoved (0.7031, juce::sendNotificationSync);
    EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "start 0.703" }));
    dispatcher.sent.clear();

    // The snap button is stored in the application settings, which the next line reads.
    click (view->getSnapButton());
    EXPECT_TRUE (common::AppSettingsSingleton::getInstance()->getSnapToZeroCrossings());

    // Dragging shows the snapped place and sends nothing; the drop sends the
    // crossing's exact time (0.7031 s lies 182 frames from the one at 0.705 s).
    view->onStartMarkerMoved (0.7031, juce::dontSendNotification);
    EXPECT_TRUE (dispatcher.sent.isEmpty());
    view->onStartMarkerMoved (0.7031, juce::sendNotificationSync);
    // 1.2021 s is frame 115401.6; the crossing at 115200 (1.200 s) is 201.6 frames away and the
    // next one, at 115680, is 278.4 away, so the end lands on 1.200.
    view->onEndMarkerMoved (1.2021, juce::sendNotificationSync);
    ASSERT_EQ (dispatcher.sent, juce::StringArray ({ "start 0.705", "end 1.200" }));
    // Both sent times are exact crossings: 67680 = 141 × 480 and 115200 = 240 × 480.
    EXPECT_EQ (frameOf (dispatcher.lastStart), 67680);
    EXPECT_EQ (frameOf (dispatcher.lastEnd), 115200);
    dispatcher.sent.clear();

    // A step moves on to the crossing nearest 10 ms further, never back.
    view->getStartTime().setValue (0.702, juce::dontSendNotification);
    // 0.702 + 10 ms = 0.712 s lands on the crossing at 0.710 (frame 68160 = 142 × 480); 1.2 − 10
    // ms = 1.190 s is itself a crossing (114240 = 238 × 480).
    click (view->getStartTime().getIncreaseButton());
    view->getEndTime().setValue (1.2, juce::dontSendNotification);
    click (view->getEndTime().getDecreaseButton());
    ASSERT_EQ (dispatcher.sent, juce::StringArray ({ "start 0.710", "end 1.190" }));
    EXPECT_EQ (frameOf (dispatcher.lastStart), 68160);
    EXPECT_EQ (frameOf (dispatcher.lastEnd), 114240);
    dispatcher.sent.clear();

    // A typed time is taken as typed.
    view->getStartTime().setValue (0.7031, juce::sendNotificationSync);
    EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "start 0.703" }));

    // Snapping is turned back off, and the settings reflect it.
    click (view->getSnapButton());
    EXPECT_FALSE (common::AppSettingsSingleton::getInstance()->getSnapToZeroCrossings());
}

TEST_F (SlotDetailViewFixture, TheEstimateIsAskedForOnceTheRangeSettlesAndUsedOnlyWhenAccepted)
{
    load (slot (2, 0.0));
    auto& estimate = view->getBpmEstimate();
    // With no BPM the estimate row starts out waiting.
    EXPECT_TRUE (estimate.isWaiting());

    // A run of range changes asks once, after they settle.
    view->onSlotStartTimeChanged (0.6);
    view->onSlotEndTimeChanged (2.4);
    test::pumpFor (padkit::slot_detail::BpmEstimateComponent::debounceMs + 200);
    EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "estimateBpm" }));
    dispatcher.sent.clear();

    // Another slot's answer is not this one's.
    view->onSlotBpmEstimated (1, 99.0);
    EXPECT_FALSE (estimate.getEstimate().has_value());

    // 124.004 is shown to two decimals; the use button appears, and no octave suggestion since the
    // value lies in range.
    view->onSlotBpmEstimated (2, 124.004);
    EXPECT_EQ (estimate.getLabel().getText(), juce::String (juce::CharPointer_UTF8 ("\xe2\x89\x88 124.00 BPM")));
    EXPECT_TRUE (estimate.getUseButton().isVisible());
    EXPECT_FALSE (estimate.getSuggestionButton().isVisible());
    EXPECT_TRUE (dispatcher.sent.isEmpty());

    // Loop without a BPM offers the estimate; OK takes it.
    click (view->getLoopButton());
    ASSERT_NE (modalAlert(), nullptr);
    EXPECT_EQ (modalAlert()->getTextEditorContents ("text"), "124.00");
    ASSERT_TRUE (press ("OK"));
    EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "begin", "bpm 12400", "loop on", "end" }));
    dispatcher.sent.clear();

    // The use button sends only the BPM, without gesture lines.
    click (estimate.getUseButton());
    EXPECT_EQ (dispatcher.sent, juce::StringArray ({ "bpm 12400" }));

    // No beat: said so, nothing to use; calculation mode takes the row.
    view->onSlotBpmEstimated (2, std::nullopt);
    EXPECT_EQ (estimate.getLabel().getText(), "No beat found");
    EXPECT_FALSE (estimate.getUseButton().isVisible());
    view->getBpmCalcButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (estimate.isVisible());
    EXPECT_TRUE (view->getCalcBpmButton().isVisible());
}

TEST (BpmEstimateComponent, OffersTheOctaveInRangeForAnEstimateOutsideIt)
{
    padkit::slot_detail::BpmEstimateComponent estimate;
    estimate.setSize (163, 20);
    juce::Array<double> used;
    estimate.onUse = [&] (double bpm)
    { used.add (bpm); };

    struct Case
    {
        double bpm;
        const char* button;
        double suggested;
    };

    // Out-of-range estimates are offered times a power of two: 62 × 2 = 124, 30 × 4 = 120, 250 / 2
    // = 125; 120 lies in range and gets no suggestion.
    for (const auto& c : { Case{ 62.0, "2x", 124.0 }, Case{ 30.0, "4x", 120.0 }, Case{ 250.0, "1/2x", 125.0 }, Case{ 120.0, "", 0.0 } })
    {
        estimate.showEstimate (c.bpm);
        EXPECT_EQ (estimate.getSuggestionButton().isVisible(), c.suggested > 0.0) << c.bpm;

        if (c.suggested > 0.0)
        {
            EXPECT_EQ (estimate.getSuggestionButton().getButtonText(), c.button) << c.bpm;
            used.clear();
            // Clicking the suggestion passes the suggested BPM to onUse, exactly once.
            estimate.getSuggestionButton().triggerClick();
            test::pumpFor (20);
            EXPECT_EQ (used, juce::Array<double> ({ c.suggested })) << c.bpm;
        }
    }
}
