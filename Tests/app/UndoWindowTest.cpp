// Undo and redo in the real window: a file dropped on a slot that holds
// another sample, a trim and a gain change, each undone and redone with the
// keys, checked on screen (screenshots "undo-NN-...") and in model.json.

#include "AppDriver.h"
#include "EditorLayout.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using namespace test::app;

namespace
{
const juce::String mainTitle ("ZENTO-8 Sample Manager");

void writeTone (const juce::File& file, double seconds, float step)
{
    // Each tone has seconds × 44100 frames, so 1.0 s gives 44100 and 2.0 s gives 88200, and its
    // amplitude fades linearly from 0.5 towards 0 across them; the two files differ in both length
    // and pitch.
    const int rate = 44100, frames = (int) (seconds * rate);
    juce::AudioBuffer<float> buffer (2, frames);
    for (int n = 0; n < frames; ++n)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, n, 0.5f * std::sin ((float) n * step) * (1.0f - (float) n / (float) frames));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
    // An ASSERT inside a void helper only returns from writeTone, so a missing writer does not
    // stop the test that called it.
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

// Polls every 50 ms until the deadline, then checks once more, so a condition that turns true just
// at the deadline still counts; it returns false only if that last check fails.
bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        if (condition())
            return true;
        juce::Thread::sleep (50);
    }
    return condition();
}

// The members are destroyed in reverse order, so the process is released before the temporary home
// folder.
struct UndoApp
{
    test::ScopedTempDir home;
    std::unique_ptr<AppProcess> process;
    WindowInfo main;

    juce::File modelJson() const { return home.get().getChildFile (".local/share/com.orvelle.zento8samplemanager/model/model.json"); }

    /** Slot A of bank 1 as stored, without the bank's other slots. */
    juce::String storedSlotA() const
    {
        // Parses model.json on every call and serialises slot 0 of bank 0 on one line, so stored
        // states can be compared as plain strings.
        return juce::JSON::toString (juce::JSON::parse (modelJson())["bank"][0]["slot"][0], true);
    }

    /** Waits for the autosave to store a different slot A than the given one. */
    juce::String waitForStoredChange (const juce::String& from) const
    {
        // After 15 s without a change it still returns the current slot, so the caller's
        // expectation fails on the content instead of waiting forever.
        waitUntil ([&]
                   { return storedSlotA() != from; },
                   15000);
        return storedSlotA();
    }

    void moveTo (juce::Point<int> p) const
    {
        run ({ "xdotool", "mousemove", "--window", main.id, "--sync", juce::String (p.x), juce::String (p.y) });
        juce::Thread::sleep (60);
    }

    void drag (juce::Point<int> from, juce::Point<int> to) const
    {
        dragMouse (main, from, to);
    }
};
} // namespace

TEST (UndoWindow, ADropATrimAndAGainChangeAreUndoneAndRedoneInTheWindowAndInModelJson)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    UndoApp app;
    const auto oldSample = app.home / "Old Kick.wav";
    const auto newSample = app.home / "New Snare.wav";
    writeTone (oldSample, 1.0, 0.02f);
    writeTone (newSample, 2.0, 0.2f);

    app.process = std::make_unique<AppProcess> (app.home.get(), "en_US.UTF-8");
    app.main = waitForWindow (mainTitle, 30000, [] (const WindowInfo& w)
                              { return w.width >= 1280 && w.height >= 760; });
    ASSERT_FALSE (app.main.id.isEmpty());
    ASSERT_TRUE (activateWindow (app.main));
    const EditorLayout layout (app.main.width, app.main.height);
    // storedSlotA parses the file, so the test waits for the first save before taking the empty
    // state as its baseline.
    ASSERT_TRUE (waitUntil ([&]
                            { return app.modelJson().existsAsFile(); },
                            15000));
    const auto empty = app.storedSlotA();

    dropFiles (app.main, layout.slotRows[0], oldSample);
    const auto withOld = app.waitForStoredChange (empty);
    ASSERT_TRUE (withOld.contains ("Old Kick")) << withOld;
    screenshot ("undo-01-old-sample");

    // The slot holds a sample: the drop asks before replacing it.
    dropFiles (app.main, layout.slotRows[0], newSample);
    // Return answers the overwrite question, and the wait that follows only passes once the new
    // sample is stored.
    ASSERT_FALSE (waitForWindow ("Overwrite SLOT", 10000).id.isEmpty());
    keys ({ "Return" });
    const auto withNew = app.waitForStoredChange (withOld);
    ASSERT_TRUE (withNew.contains ("New Snare")) << withNew;
    screenshot ("undo-02-new-sample");

    const auto strip = layout.waveform;
    // Drags from 2 px inside the strip's left edge to one third of its width; the check is only
    // that start_sample is no longer 0.
    app.drag ({ strip.getX() + 2, strip.getY() + 10 }, { strip.getX() + strip.getWidth() / 3, strip.getY() + 10 });
    const auto trimmed = app.waitForStoredChange (withNew);
    EXPECT_NE ((int) juce::JSON::parse (trimmed)["start_sample"], 0) << trimmed;
    screenshot ("undo-03-trimmed");

    // A knob turn of many values is one step.
    app.drag (layout.gainKnob, layout.gainKnob - juce::Point<int> (0, 60));
    // The undo loop below relies on one ctrl+z taking this whole drag back to the trimmed state.
    const auto gained = app.waitForStoredChange (trimmed);
    EXPECT_NE ((double) juce::JSON::parse (gained)["gain"], 0.0) << gained;
    screenshot ("undo-04-gain");

    // The Edit menu names the step an undo would reverse.
    hoverClick (app.main, 58, 10);
    juce::Thread::sleep (500);
    screenshot ("undo-05-edit-menu");
    keys ({ "Escape" });
    juce::Thread::sleep (300);

    // Brings the main window forward again after the menu was closed, so the following keys reach
    // it.
    ASSERT_TRUE (activateWindow (app.main));
    const char* const undoShots[] = { "undo-06-undo-gain", "undo-07-undo-trim", "undo-08-undo-drop" };
    const juce::String afterUndo[] = { trimmed, withNew, withOld };

    for (int i = 0; i < 3; ++i)
    {
        keys ({ "ctrl+z" });
        // Each undo waits to leave the previous state. For i = 0 it waits to leave gained and
        // expects trimmed, for i = 1 it leaves trimmed and expects withNew, and for i = 2 it
        // leaves withNew and expects withOld.
        EXPECT_EQ (app.waitForStoredChange (i == 0 ? gained : afterUndo[i - 1]), afterUndo[i]) << undoShots[i];
        screenshot (undoShots[i]);
    }

    // Both redo shortcuts are exercised: ctrl+shift+z once, then ctrl+y twice.
    const char* const redoKeys[] = { "ctrl+shift+z", "ctrl+y", "ctrl+y" };
    const char* const redoShots[] = { "undo-09-redo-drop", "undo-10-redo-trim", "undo-11-redo-gain" };
    const juce::String afterRedo[] = { withNew, trimmed, gained };

    for (int i = 0; i < 3; ++i)
    {
        keys ({ redoKeys[i] });
        // For i = 0 the wait starts from withOld, the state left by the last undo.
        EXPECT_EQ (app.waitForStoredChange (i == 0 ? withOld : afterRedo[i - 1]), afterRedo[i]) << redoShots[i];
        screenshot (redoShots[i]);
    }

    keys ({ "alt+F4" });
    EXPECT_EQ (app.process->waitForExit (30000), 0);

    // Quitting cleans up the sample only the history still named.
    const auto samples = app.modelJson().getParentDirectory().getChildFile ("samples").findChildFiles (juce::File::findFiles, false, "*.wav");
    ASSERT_EQ (samples.size(), 1);
    EXPECT_TRUE (samples[0].getFileName().startsWith ("New Snare"));
}
