// The four pads in-process, over a real service and pad view model on a fresh
// data set: the keys as the X server delivers them, the gain slider through the
// view model, the playing state, and file drops through the window's peer.

#include "padkit/slot/SlotPadPanel.h"
#include "AlertDriver.h"
#include "MainComponent.h"
#include "common/AppSettings.h"
#include "common/player/AudioPlayer.h"
#include "padkit/PadkitComponent.h"
#include "padkit/PadkitLookAndFeel.h"
#include "padkit/ServiceFixture.h"
#include "padkit/slot/SlotView.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/DragDescription.h"
#include "padkit/ui/MessageManager.h"
#include "padkit/ui/UiTestHelpers.h"

#include <cstdlib>

namespace
{
using padkit::slot::SlotPadPanel;
using padkit::ui::DialogHelper;

// Counts change messages; the fixture registers one counter with all four panels, so the count is
// the total over every pad.
struct ChangeCounter : juce::ChangeListener
{
    int count = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
};

// Builds four pads side by side in one desktop window over the view model and service from
// ServiceFixture; pad i is made with index i, its play requests are recorded with that index, and
// all of them report to one counter.
struct SlotPadPanelFixture : test::ServiceFixture
{
    padkit::LookAndFeel lookAndFeel;
    std::unique_ptr<test::ui::ScopedDefaultLookAndFeel> defaultLookAndFeel;
    std::unique_ptr<juce::Component> window;
    std::array<std::unique_ptr<SlotPadPanel>, 4> panels;
    // Play requests in the order they arrived, each paired with the index of the pad that sent it.
    std::vector<std::pair<int, SlotPadPanel::PlayRequest>> requests;
    ChangeCounter played;

    void SetUp() override
    {
        // A failed ASSERT here returns from SetUp early, so TearDown must cope with a null window
        // and null panels.
        ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
        ServiceFixture::SetUp();

        // English text is needed because the tests compare tooltips and button text; the overwrite
        // warning is on so a drop on a filled pad asks first.
        auto* settings = common::AppSettingsSingleton::getInstance();
        settings->setGuiLangId ("en");
        settings->setWarnOverwriting (true);

        // The scoped default look and feel is installed before any component is made, and TearDown
        // resets it only after all of them are gone.
        defaultLookAndFeel = std::make_unique<test::ui::ScopedDefaultLookAndFeel> (lookAndFeel);
        window = std::make_unique<juce::Component> ("pads");
        // The window is exactly four panels wide and one panel high, so each panel's top-left
        // corner is at i * panelWidth.
        window->setBounds (200, 200, 4 * SlotPadPanel::panelWidth, SlotPadPanel::panelHeight);

        for (int i = 0; i < 4; ++i)
        {
            auto& panel = panels[(size_t) i];
            // The index picks the pad's slot: index 1 becomes PAD_B and shows slot B.
            panel = std::make_unique<SlotPadPanel> (padVM, i);
            panel->setTopLeftPosition (i * SlotPadPanel::panelWidth, 0);
            // Capturing i by value tags each request with its pad, which the key tests read from
            // requests[n].first.
            panel->onPlayRequested = [this, i] (const SlotPadPanel::PlayRequest& r)
            { requests.emplace_back (i, r); };
            panel->addChangeListener (&played);
            window->addAndMakeVisible (*panel);
            // Without registering as observer the panel would never hear of slot changes made
            // through the service.
            padVM.addObserver (panel.get());
        }

        // Putting the window on the desktop gives it a peer, which dropFiles and the raw mouse
        // events in the gain tests need.
        window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window->setVisible (true);
        // Clears anything logged while the pads were built, so a test sees only its own events.
        log.clear();
    }

    // Tears down in dependency order: alerts first, then observers before the panels die, the
    // window off the desktop before its children go, and the look and feel and settings last.
    void TearDown() override
    {
        // Deleting the dialogs and pumping briefly lets any alert still open close before the
        // window it was shown over goes away.
        DialogHelper::deleteAllResources();
        test::pumpFor (20);

        for (auto& panel : panels)
            if (panel != nullptr)
                padVM.removeObserver (panel.get());

        if (window != nullptr)
            window->removeFromDesktop();

        for (auto& panel : panels)
            panel.reset();

        window.reset();
        defaultLookAndFeel.reset();
        common::AppSettingsSingleton::deleteInstance();
    }

    // No bounds check; i must be 0 to 3.
    SlotPadPanel& pad (int i) { return *panels[(size_t) i]; }

    /** Drops files on the window as a file manager's XDND drop arrives. */
    bool dropFiles (const juce::StringArray& files, juce::Point<int> windowPos)
    {
        // Without a peer there is nothing to deliver the drop to, so the drop counts as refused.
        auto* peer = window->getPeer();
        if (peer == nullptr)
            return false;

        // The position is in window coordinates, as centreOf returns them.
        juce::ComponentPeer::DragInfo info;
        info.files = files;
        info.position = windowPos;
        // handleDragDrop tells whether a component under the position took the files.
        const auto accepted = peer->handleDragDrop (info);

        // A refused drop ends with the pointer leaving, as XDND reports it.
        if (! accepted)
            peer->handleDragExit (info);

        // The pump also gives an overwrite alert time to open, so alertShown is meaningful
        // straight after this returns.
        test::pumpFor (50); // the drop itself is delivered by a posted call
        return accepted;
    }

    // Converts the pad button's bounds into window coordinates, the frame dropFiles expects.
    juce::Point<int> centreOf (int i) { return window->getLocalArea (&pad (i).getPadButton(), pad (i).getPadButton().getLocalBounds()).getCentre(); }

    bool answer (const juce::String& buttonText)
    {
        return test::app::pressAlertButton (DialogHelper::getCurrentAlert(), buttonText);
    }

    // An alert that exists but is not modal counts as not shown.
    bool alertShown() const { return DialogHelper::getCurrentAlert() != nullptr && DialogHelper::getCurrentAlert()->isCurrentlyModal(); }

    /** Types through the X server, so that the key state the shortcuts read
        is the real one. */
    bool typeKeys (const char* keys)
    {
        // Focus or being the foreground process ends the wait; if neither comes within 1 s the
        // keys are sent anyway.
        window->toFront (true);
        test::pumpUntil ([this]
                         { return window->hasKeyboardFocus (true) || juce::Process::isForegroundProcess(); },
                         1000);
        test::pumpFor (50);
        // --clearmodifiers keeps a modifier still held on the display from turning a plain x into
        // a command key; the call succeeds only when the command exits with 0.
        const auto ok = std::system ((juce::String ("xdotool key --clearmodifiers ") + keys).toRawUTF8()) == 0;
        // The 200 ms pump lets the key events reach the pads before the caller looks at requests.
        test::pumpFor (200);
        return ok;
    }
};

TEST_F (SlotPadPanelFixture, TakesItsOwnSlotFromTheViewModelAndShowsIt)
{
    EXPECT_EQ (pad (1).getPadButton().getName(), "PAD_B");
    EXPECT_EQ (pad (1).getPadButton().getButtonText(), "B");
    EXPECT_EQ (pad (1).getPadButton().getTooltip(), "Play SLOT B sample audio");
    EXPECT_EQ (pad (3).getGainSlider().getTooltip(), "Adjust SLOT D gain");
    // A pad whose slot has no audio is disabled and has no file.
    EXPECT_FALSE (pad (1).isEnabled());
    EXPECT_TRUE (pad (1).getAudioFile().isEmpty());

    // The pump lets the view model's notification reach the pads before they are checked.
    ASSERT_TRUE (service.assignAudioFile (1, makeWav ("kick.wav", 0.5)));
    test::pumpFor (20);

    EXPECT_TRUE (pad (1).isEnabled());
    EXPECT_FALSE (pad (0).isEnabled());
    EXPECT_EQ (pad (1).getAudioFile().getLocalFile(), padVM.getPad (1).audioFile);
    EXPECT_TRUE (pad (1).getAudioFile().getLocalFile().existsAsFile());
    EXPECT_TRUE (pad (0).getAudioFile().isEmpty());
    EXPECT_NEAR (pad (1).getEnd(), padVM.getPad (1).rangeEndSec, 1e-9);
    EXPECT_EQ (pad (1).getGainLabel().getText(), "+0.00dB");

    // Notifications for another slot leave the pad alone.
    pad (1).onSlotLoopChanged (2, true);
    // Both calls name another slot than pad 1's, so the loop flag and the gain label stay as they
    // were.
    pad (1).onGainChanged (0, -5.0f);
    EXPECT_FALSE (pad (1).isLoop());
    EXPECT_EQ (pad (1).getGainLabel().getText(), "+0.00dB");
}

TEST_F (SlotPadPanelFixture, GainSliderChangesTheSlotThroughTheViewModel)
{
    ASSERT_TRUE (service.assignAudioFile (2, makeWav ("snare.wav", 0.5)));
    auto& slider = pad (2).getGainSlider();

    EXPECT_EQ (slider.getMinimum(), -18.0);
    EXPECT_EQ (slider.getMaximum(), 9.0);
    EXPECT_NEAR (slider.valueToProportionOfLength (0.0), 0.5, 1e-9); // 0 dB at the middle of the travel

    // One slider position: the value set, the gain expected in the slot, and the label text
    // expected.
    struct Case
    {
        double value;
        float stored;
        const char* label;
    };
    // Covers both ends of the range and goes back to 0 dB after the minimum, so a stale value
    // would show.
    for (const auto& c : { Case{ 3.0, 3.0f, "+3.00dB" }, Case{ -18.0, -18.0f, "-18.00dB" }, Case{ 0.0, 0.0f, "+0.00dB" }, Case{ 9.0, 9.0f, "+9.00dB" } })
    {
        // Clearing the log per case ties the padGain event found below to this setValue; the
        // synchronous notification makes the change reach the slot before the check.
        log.clear();
        slider.setValue (c.value, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (slotOf (0, 2).getGainDb(), c.stored) << c.label;
        EXPECT_EQ (pad (2).getGainLabel().getText(), c.label);
        EXPECT_NE (std::find (log.events.begin(), log.events.end(), "padGain 2"), log.events.end()) << c.label;
    }

    // A gain set elsewhere (the slot detail view) moves the pad's slider too.
    ASSERT_TRUE (service.changeGainDb (2, -6.0f));
    // A service change reaches pad 2's slider through the observer; pad 1 keeps its own label.
    EXPECT_EQ (slider.getValue(), -6.0);
    EXPECT_EQ (pad (2).getGainLabel().getText(), "-6.00dB");
    EXPECT_EQ (pad (1).getGainLabel().getText(), "+0.00dB");

    // Double-clicking the slider asks for 0 dB.
    const auto centre = window->getLocalArea (&slider, slider.getLocalBounds()).getCentre().toFloat();
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    // Two press-release pairs: presses at t and t+40 ms, releases 10 ms after each, close enough
    // to count as one double-click.
    const auto t = juce::Time::getMillisecondCounter();
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    for (int i = 0; i < 2; ++i)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, left, 0.0f, 0.0f, t + (juce::uint32) (i * 40));
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, {}, 0.0f, 0.0f, t + (juce::uint32) (i * 40 + 10));
    }
    test::pumpFor (50);
    // The double-click resets both the stored gain and the label to 0 dB.
    EXPECT_FLOAT_EQ (slotOf (0, 2).getGainDb(), 0.0f);
    EXPECT_EQ (pad (2).getGainLabel().getText(), "+0.00dB");
}

TEST_F (SlotPadPanelFixture, ADragOfTheGainSliderIsOneUndoStep)
{
    ASSERT_TRUE (service.assignAudioFile (2, makeWav ("snare.wav", 0.5)));
    auto& slider = pad (2).getGainSlider();
    // History size before the drag, so exactly one new entry can be checked.
    const auto steps = service.getEditHistory().size();

    const auto centre = window->getLocalArea (&slider, slider.getLocalBounds()).getCentre().toFloat();
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto t = juce::Time::getMillisecondCounter();
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // Press at the centre, eight moves of 4 px each to the right (to +32 px over 160 ms), then
    // release at +32 px at t+200.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, left, 0.0f, 0.0f, t);
    for (int i = 1; i <= 8; ++i)
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre + juce::Point<float> ((float) i * 4.0f, 0.0f), left, 0.0f, 0.0f, t + (juce::uint32) (i * 20));
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre + juce::Point<float> (32.0f, 0.0f), {}, 0.0f, 0.0f, t + 200);
    test::pumpFor (50);

    // A drag to the right must raise the gain above 0 dB, so the single undo step below really
    // changed something.
    ASSERT_GT (slotOf (0, 2).getGainDb(), 0.0f);
    EXPECT_EQ (service.getEditHistory().size(), steps + 1);
    EXPECT_EQ (service.getUndoName(), "Change Gain");

    // Undo restores 0 dB in the slot and moves the slider back to it.
    ASSERT_TRUE (service.undo());
    EXPECT_FLOAT_EQ (slotOf (0, 2).getGainDb(), 0.0f);
    EXPECT_EQ (slider.getValue(), 0.0);
}

TEST_F (SlotPadPanelFixture, PressingPlaysWithTheSlotsRangeLoopAndGain)
{
    ASSERT_TRUE (service.assignAudioFile (0, makeWav ("a.wav", 1.0)));
    ASSERT_TRUE (service.changeGainDb (0, -6.0f));

    // triggerClick goes through the button's click path; the pump lets the request and the change
    // message arrive.
    pad (0).getPadButton().triggerClick();
    test::pumpFor (20);
    ASSERT_EQ (requests.size(), 1u);
    const auto& r = requests[0].second;
    EXPECT_EQ (r.audioFile.toString (false), pad (0).getAudioFile().toString (false));
    EXPECT_NEAR (r.range.getStart(), 0.0, 1e-9);
    EXPECT_NEAR (r.range.getEnd(), padVM.getPad (0).rangeEndSec, 1e-9);
    EXPECT_FALSE (r.loop);
    EXPECT_TRUE (r.restart); // a one-shot pad restarts on every press
    // The request carries a linear gain: -6 dB gives 10^(-6/20), about 0.501.
    EXPECT_NEAR (r.gain, std::pow (10.0, -6.0 / 20.0), 1e-5);
    EXPECT_EQ (played.count, 1);

    // A loop pad toggles; an end before the start plays nothing backwards.
    pad (0).onSlotLoopChanged (0, true);
    // Start 0.4 s and end 0.2 s give the range (0.4, 0.4), empty rather than reversed.
    pad (0).onSlotStartTimeChanged (0, 0.4);
    pad (0).onSlotEndTimeChanged (0, 0.2);
    pad (0).getPadButton().triggerClick();
    test::pumpFor (20);
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_TRUE (requests[1].second.loop);
    EXPECT_FALSE (requests[1].second.restart);
    EXPECT_EQ (requests[1].second.range, juce::Range<double> (0.4, 0.4));

    // 0 dB maps to exactly 1; -100 dB gives exactly 0 rather than 10^-5, so at that level the pad
    // is silent.
    EXPECT_EQ (SlotPadPanel::gainFromDb (0.0), 1.0f);
    EXPECT_EQ (SlotPadPanel::gainFromDb (-100.0), 0.0f);
}

TEST_F (SlotPadPanelFixture, PlayingStateLightsEveryPadOfThePlayingFile)
{
    const auto file = makeWav ("shared.wav", 0.5);
    // The slots are set straight through onSlotChanged, not through the service; pads 0 and 2
    // share one file and pad 1 has another.
    padkit::slot::SlotPadInfoData info;
    info.audioFile = file;
    info.rangeEndSec = 0.5;
    pad (0).onSlotChanged (0, info);
    pad (2).onSlotChanged (2, info);
    info.audioFile = makeWav ("other.wav", 0.5);
    pad (1).onSlotChanged (1, info);

    // Every pad gets the same call and lights only if its own file matches, so pads 0 and 2 light
    // together.
    for (auto& p : panels)
        p->updatePlayingState (juce::URL (file), true);

    EXPECT_TRUE (pad (0).getPadButton().getToggleState());
    EXPECT_FALSE (pad (1).getPadButton().getToggleState());
    EXPECT_TRUE (pad (2).getPadButton().getToggleState());
    EXPECT_FALSE (pad (3).getPadButton().getToggleState()); // an empty pad never lights

    // The face is white while playing, grey otherwise.
    const auto image = test::ui::render (*window);
    // Samples 3 px inside the button's left edge at its vertical centre.
    const auto ringAt = [&] (int i)
    {
        const auto b = window->getLocalArea (&pad (i).getPadButton(), pad (i).getPadButton().getLocalBounds());
        return image.getPixelAt (b.getX() + 3, b.getCentreY()); // the face ring, outside the body
    };
    EXPECT_GT (ringAt (0).getBrightness(), 0.95f);
    EXPECT_LT (ringAt (1).getBrightness(), 0.8f);

    // The same call with false turns the lit pads off again.
    for (auto& p : panels)
        p->updatePlayingState (juce::URL (file), false);
    EXPECT_FALSE (pad (0).getPadButton().getToggleState());
}

TEST_F (SlotPadPanelFixture, PlainKeysPlayThePadsCommandKeysDoNot)
{
    ASSERT_TRUE (service.assignAudioFile (1, makeWav ("b.wav", 0.5)));
    ASSERT_TRUE (service.assignAudioFile (3, makeWav ("d.wav", 0.5)));

    ASSERT_TRUE (typeKeys ("x"));
    // Slot 1 is pad B, so x plays pad B; if nothing arrived, the keys probably went to another
    // display.
    ASSERT_EQ (requests.size(), 1u) << "is xdotool talking to this display?";
    EXPECT_EQ (requests[0].first, 1);
    EXPECT_EQ (played.count, 1);

    // v plays pad D, slot 3.
    ASSERT_TRUE (typeKeys ("v"));
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[1].first, 3);

    // Ctrl+X is the slot list's cut, and z is an empty pad's.
    ASSERT_TRUE (typeKeys ("ctrl+x"));
    // Neither the command key nor a key of an empty slot adds a request, so the count stays at 2.
    ASSERT_TRUE (typeKeys ("z"));
    EXPECT_EQ (requests.size(), 2u);

    // Typing a name is typing, not playing.
    juce::TextEditor editor;
    editor.setBounds (0, 0, 80, 20);
    window->addAndMakeVisible (editor);
    editor.grabKeyboardFocus();
    ASSERT_TRUE (typeKeys ("x v"));
    EXPECT_EQ (editor.getText(), "xv");
    EXPECT_EQ (requests.size(), 2u);
    // Removed before the editor goes out of scope, as the window outlives it.
    window->removeChildComponent (&editor);
}

TEST_F (SlotPadPanelFixture, SampleDragsFromTheBrowserTreeAssignItsSelectedFile)
{
    const auto file = makeWav ("from-tree.wav", 0.5);

    // The only link to the file is the item's unique name, which holds its full path.
    struct Item : juce::TreeViewItem
    {
        juce::String path;
        bool mightContainSubItems() override { return false; }
        juce::String getUniqueName() const override { return path; }
    };

    juce::TreeView tree;
    auto* item = new Item();
    item->path = file.getFullPathName();
    // setRootItem does not take ownership; deleteRootItem at the end frees the item before the
    // tree is destroyed.
    tree.setRootItem (item);
    item->setSelected (true, true);

    auto& button = pad (1).getPadButton();
    // Both drags come from the tree with position zero; one describes a user sample, the other a
    // slot row.
    const juce::DragAndDropTarget::SourceDetails sample (padkit::ui::DragDescription::makeUserSample ("tree"), &tree, {});
    const juce::DragAndDropTarget::SourceDetails row (padkit::ui::DragDescription::makeSlot (0, "Kick"), &tree, {});

    // User and factory samples are accepted; a dragged slot row is not.
    EXPECT_TRUE (button.isInterestedInDragSource (sample));
    EXPECT_TRUE (button.isInterestedInDragSource ({ padkit::ui::DragDescription::makeFactorySample(), &tree, {} }));
    EXPECT_FALSE (button.isInterestedInDragSource (row));

    // Entering marks the button as dragged over; the drop clears the mark.
    button.itemDragEnter (sample);
    EXPECT_TRUE (button.isDragOver());
    button.itemDropped (sample);
    EXPECT_FALSE (button.isDragOver());
    EXPECT_FALSE (alertShown()); // an empty slot takes it without asking
    EXPECT_TRUE (slotOf (0, 1).getActualAudioFilePath().existsAsFile());
    EXPECT_TRUE (pad (1).isEnabled());

    tree.deleteRootItem();
}

TEST_F (SlotPadPanelFixture, FileDropsFromTheFileManagerAssignAndAskBeforeOverwriting)
{
    const auto first = makeWav ("first.wav", 0.5);
    const auto second = makeWav ("second.wav", 0.25);
    // A file that is not audio, for the refused drop.
    const auto text = sources / "notes.txt";
    ASSERT_TRUE (text.replaceWithText ("not audio"));

    // Not an audio file name: refused, nothing asked.
    EXPECT_FALSE (dropFiles ({ text.getFullPathName() }, centreOf (2)));
    EXPECT_FALSE (alertShown());
    // The refused drop left slot C empty.
    EXPECT_FALSE (slotOf (0, 2).getActualAudioFilePath().existsAsFile());

    // An empty pad takes the file at once.
    EXPECT_TRUE (dropFiles ({ first.getFullPathName() }, centreOf (2)));
    EXPECT_FALSE (alertShown());
    ASSERT_TRUE (slotOf (0, 2).getActualAudioFilePath().existsAsFile());
    EXPECT_TRUE (pad (2).isEnabled());
    EXPECT_FALSE (pad (2).getPadButton().isDragOver());
    // Kept to show below whether the slot's file changed.
    const auto firstWav = padVM.getPad (2).audioFile;

    // A pad with audio asks first; No keeps the slot as it was.
    EXPECT_TRUE (dropFiles ({ second.getFullPathName() }, centreOf (2)));
    ASSERT_TRUE (alertShown());
    EXPECT_TRUE (answer ("No"));
    EXPECT_EQ (padVM.getPad (2).audioFile, firstWav);

    // Two files, audio first: the slot's end of 0.25 s matches second.wav's length, so the audio
    // file was taken and the text file ignored.
    EXPECT_TRUE (dropFiles ({ second.getFullPathName(), text.getFullPathName() }, centreOf (2)));
    ASSERT_TRUE (alertShown());
    EXPECT_TRUE (answer ("Yes"));
    EXPECT_NE (padVM.getPad (2).audioFile, firstWav);
    EXPECT_NEAR (padVM.getPad (2).rangeEndSec, 0.25, 0.01);
    EXPECT_EQ (pad (2).getAudioFile().getLocalFile(), padVM.getPad (2).audioFile);

    // With the warning off the overwrite goes through without asking.
    common::AppSettingsSingleton::getInstance()->setWarnOverwriting (false);
    EXPECT_TRUE (dropFiles ({ first.getFullPathName() }, centreOf (2)));
    EXPECT_FALSE (alertShown());
    // 0.5 s is first.wav's length, so the drop replaced the file without a dialog.
    EXPECT_NEAR (padVM.getPad (2).rangeEndSec, 0.5, 0.01);
}

/** A 48 kHz 16-bit WAV of a tone, as a file from the file manager. */
bool writeTone (const juce::File& file, int channels, int frames)
{
    // The same sine goes on every channel: amplitude 0.5, 0.05 radians per frame.
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, i, 0.5f * std::sin ((float) i * 0.05f));

    juce::WavAudioFormat format;
    // 16-bit at 48 kHz; the result is false if no writer could be made or the write failed. 48000
    // frames make 1 s, 14400 make 0.3 s.
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (file), 48000.0, (unsigned int) channels, 16, {}, 0));
    return writer != nullptr && writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

//==============================================================================
TEST (SlotPadPanelInEditor, EditorShowsFourPadsUnderTheSlotView)
{
    // Builds the whole main component, so the pads are checked where the editor places them.
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedProjectDir project;
    test::ScopedTempDir sources;
    common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");

    {
        // The inner scope destroys the main component before the settings singleton is deleted
        // below.
        MainComponent main;
        main.setSize (1280, 800);
        auto& editor = main.getEditor();
        auto& service = editor.getService();

        const auto wav = sources / "loop.wav";
        ASSERT_TRUE (writeTone (wav, 1, 48000));
        ASSERT_TRUE (service.assignAudioFile (0, wav));
        ASSERT_TRUE (service.assignAudioFile (2, wav));
        ASSERT_TRUE (service.changeGainDb (2, 6.0f));
        ASSERT_TRUE (service.changeGainDb (0, -12.0f));

        // There are only four pads; index 4 gives null.
        EXPECT_EQ (editor.getSlotPadPanel (4), nullptr);
        for (int i = 0; i < 4; ++i)
        {
            auto* panel = editor.getSlotPadPanel (i);
            ASSERT_NE (panel, nullptr);
            const auto bounds = editor.getLocalArea (panel, panel->getLocalBounds());
            EXPECT_EQ (bounds.getWidth(), SlotPadPanel::panelWidth);
            EXPECT_GE (bounds.getHeight(), SlotPadPanel::panelHeight); // stretched to the area under the list
            EXPECT_TRUE (editor.getSlotViewArea().contains (bounds)) << i;
            // Only slots 0 and 2 have audio, so only their pads are enabled.
            EXPECT_EQ (panel->isEnabled(), i == 0 || i == 2);
        }
        // The +6 dB set on slot 2 reaches its pad's label.
        EXPECT_EQ (editor.getSlotPadPanel (2)->getGainLabel().getText(), "+6.00dB");

        // Playing a pad selects its row; emptying the slot disables its pad.
        auto& table = editor.getSlotView()->getTable();
        // Slot 0 is selected first, so a later selection of row 2 can only come from the pad
        // press.
        ASSERT_TRUE (service.selectSlot (0));
        editor.getSlotPadPanel (2)->getPadButton().triggerClick();
        test::pumpUntil ([&]
                         { return table.getSelectedRow() == 2; },
                         2000);
        EXPECT_EQ (table.getSelectedRow(), 2);
        // Deleting the slot disables its pad; assigning again enables it.
        ASSERT_TRUE (service.deleteSlot (0));
        test::pumpFor (20);
        EXPECT_FALSE (editor.getSlotPadPanel (0)->isEnabled());
        ASSERT_TRUE (service.assignAudioFile (0, wav));
        test::pumpFor (20);
        EXPECT_TRUE (editor.getSlotPadPanel (0)->isEnabled());

        // Lights pad C for the screenshots without playing anything.
        editor.getSlotPadPanel (2)->updatePlayingState (editor.getSlotPadPanel (2)->getAudioFile(), true);

        test::pumpFor (50);
        // At scale 1 the image pixels match main's local coordinates, which the bar check below
        // relies on.
        const auto image = main.createComponentSnapshot (main.getLocalBounds(), true, 1.0f);
        const juce::File dir (ZENTO_SCREENSHOT_DIR);
        dir.createDirectory();
        EXPECT_TRUE (test::ui::savePng (image, dir.getChildFile ("editor-pads-1x.png")));
        // A 3x image of the slot view area alone, for a closer look at the pads.
        EXPECT_TRUE (test::ui::savePng (main.createComponentSnapshot (main.getLocalArea (&editor, editor.getSlotViewArea()), true, 3.0f), dir.getChildFile ("editor-pads-3x.png")));

        // The bar from 0 dB to +6 dB is white on the enabled slider (near the
        // knob its shadow darkens it).
        auto& slider = editor.getSlotPadPanel (2)->getGainSlider();
        const auto area = main.getLocalArea (&slider, slider.getLocalBounds());
        // Three pixels past the slider's 0 dB position, inside the bar that runs to +6 dB, 10 px
        // down from the slider's top, with a tolerance of 30.
        const auto barX = area.getX() + (int) std::lround (slider.getPositionOfValue (0.0)) + 3;
        EXPECT_TRUE (test::ui::isNear (image.getPixelAt (barX, area.getY() + 10), juce::Colours::white, 30));
    }

    // Deleted after main is destroyed, since its components use the settings.
    common::AppSettingsSingleton::deleteInstance();
}

// In the editor a press plays the slot's sample through the preview player
// (silently on a machine without sound card): the pad lights while its file
// plays, its gain follows the slider, and it goes dark when the one-shot ends.
// A sample whose file has gone leaves nothing loaded and shows a bubble.
TEST (SlotPadPanelInEditor, PadsPlayThroughThePreviewPlayer)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedProjectDir project;
    test::ScopedTempDir sources;
    common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");

    {
        // The editor component alone, without the main component around it.
        padkit::PadkitComponent editor;
        editor.setSize (1280, 775);
        auto& service = editor.getService();

        auto& padA = *editor.getSlotPadPanel (0);
        auto& padB = *editor.getSlotPadPanel (1);
        const auto wav = sources / "hit.wav";
        const auto other = sources / "other.wav";
        // Two channels of 14400 frames at 48 kHz make 0.3 s, short enough to end well within the 5
        // s wait at the end.
        ASSERT_TRUE (writeTone (wav, 2, 14400));
        ASSERT_TRUE (writeTone (other, 2, 14400));
        ASSERT_TRUE (service.assignAudioFile (0, wav));
        ASSERT_TRUE (service.assignAudioFile (1, other));
        // Distinct files, so lighting by file can tell the two pads apart.
        ASSERT_NE (padA.getAudioFile().getLocalFile(), padB.getAudioFile().getLocalFile());

        auto* player = common::player::AudioPlayer::getInstance();

        // Pad B's sample vanished from disk. Slot A is the one shown in the
        // slot detail editor, which keeps the shown slot's file loaded.
        ASSERT_TRUE (service.selectSlot (0));
        test::pumpFor (50);
        // Deletes pad B's own copy of the sample, which the press then cannot load.
        ASSERT_TRUE (padB.getAudioFile().getLocalFile().deleteFile());
        padB.getPadButton().triggerClick();
        // A queued message or a visible bubble both count as the user being told.
        EXPECT_TRUE (test::pumpUntil ([&]
                                      { return editor.getMessageManager().getNumQueued() > 0 || editor.getMessageManager().getBubble().isVisible(); },
                                      2000));

        // The failed press leaves the player with no file.
        EXPECT_TRUE (player->getCurrentAudioFile().isEmpty());

        // Pressing pad A loads its file into the player, then its pad lights.
        padA.getPadButton().triggerClick();
        EXPECT_TRUE (test::pumpUntil ([&]
                                      { return ! player->getCurrentAudioFile().isEmpty(); }));
        EXPECT_EQ (player->getCurrentAudioFile().toString (false), padA.getAudioFile().toString (false));
        EXPECT_TRUE (test::pumpUntil ([&]
                                      { return padA.getPadButton().getToggleState(); }));
        EXPECT_FALSE (padB.getPadButton().getToggleState());

        const juce::File dir (ZENTO_SCREENSHOT_DIR);
        dir.createDirectory();
        EXPECT_TRUE (test::ui::savePng (editor.createComponentSnapshot (editor.getSlotViewArea(), true, 2.0f), dir.getChildFile ("editor-pad-playing-2x.png")));

        // A gain change during playback reaches the transport: -6 dB gives 10^(-6/20), about
        // 0.501.
        ASSERT_TRUE (service.changeGainDb (0, -6.0f));
        EXPECT_NEAR (player->getTransportSource()->getGain(), std::pow (10.0, -6.0 / 20.0), 1e-5);

        // Waits up to 5 s for the 0.3 s one-shot to end and the pad to go dark.
        EXPECT_TRUE (test::pumpUntil ([&]
                                      { return ! padA.getPadButton().getToggleState(); },
                                      5000));
    }

    // Once the editor is gone, no player instance may remain.
    EXPECT_EQ (common::player::AudioPlayer::getInstanceWithoutCreating(), nullptr);
    common::AppSettingsSingleton::deleteInstance();
}
} // namespace
