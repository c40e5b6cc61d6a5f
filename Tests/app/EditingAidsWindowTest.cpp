// The slot detail's editing aids in the real window, driven with xdotool:
// trim to the sound, normalise, accept the estimated BPM and drag a marker
// with snapping on, each checked in model.json and undone by one Ctrl+Z; then
// the BPM asked for by Loop, offered as the estimate. Screenshots go to the
// build folder's screenshot folder ("aids-NN-...").

#include "AppDriver.h"
#include "EditorLayout.h"
#include "common/JsonFile.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using namespace test::app;

namespace
{
const juce::String mainTitle ("ZENTO-8 Sample Manager");
constexpr double rate = 48000.0;
constexpr double leadIn = 0.3, body = 4.0, tail = 0.3;

// Silence, then a 220 Hz tone under a click every half second (120 BPM),
// peaking near 0.5 (-6 dBFS), then silence again.
juce::File writeLoop (const juce::File& file)
{
    return test::writeStereoWav (file, leadIn + body + tail, rate, [] (int n)
                                 {
                                     const auto t = n / rate - leadIn;
                                     if (t < 0.0 || t >= body)
                                         return 0.0f;
                                     const auto sinceClick = std::fmod (t, 0.5);
                                     const auto click = 0.3 * std::exp (-sinceClick * 60.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * sinceClick);
                                     return (float) (0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t) + click); });
}

struct AidsApp
{
    test::ScopedTempDir home;
    std::unique_ptr<AppProcess> process;
    WindowInfo main;

    juce::File dataFolder() const { return home.get().getChildFile (".local/share/com.orvelle.zento8samplemanager"); }
    juce::File modelJson() const { return dataFolder().getChildFile ("model/model.json"); }

    /** Slot C of bank 1 as stored. */
    juce::var storedSlotC() const { return juce::JSON::parse (modelJson())["bank"][0]["slot"][2]; }
    juce::String storedText() const { return juce::JSON::toString (storedSlotC(), true); }

    /** Waits for the autosave to store a different slot C than the given one. */
    juce::String waitForStoredChange (const juce::String& from, int timeoutMs = 15000) const
    {
        test::waitUntil ([&]
                         { return storedText() != from; },
                         timeoutMs);
        return storedText();
    }

    void clickAt (juce::Point<int> p) const { hoverClick (main, p.x, p.y); }

    /** Ctrl+Z, and the slot as stored before the last aid. */
    void undoTo (const juce::String& before, const juce::String& after, const char* what) const
    {
        keys ({ "ctrl+z" });
        EXPECT_EQ (waitForStoredChange (after), before) << what << " was not undone by one Ctrl+Z";
    }
};

/** Whether the slot WAV's channel sum changes sign (or is zero) at frame. */
bool isZeroCrossing (const juce::File& wav, juce::int64 frame)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (wav.createInputStream().release(), true));

    if (reader == nullptr || frame < 1 || frame >= reader->lengthInSamples)
        return false;

    juce::AudioBuffer<float> buffer (2, 2);
    reader->read (&buffer, 0, 2, frame - 1, true, true);
    const auto before = buffer.getSample (0, 0) + buffer.getSample (1, 0);
    const auto at = buffer.getSample (0, 1) + buffer.getSample (1, 1);
    return before * at <= 0.0f;
}
} // namespace

TEST (EditingAidsWindow, EachAidWorksFromTheSlotDetailAndIsUndoneByOneCtrlZ)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    AidsApp app;
    const auto loop = writeLoop (app.home / "Loop 120.wav");
    const auto assigned = runTool (app.home.get(), { "assign", "1", "C", loop.getFullPathName() });
    ASSERT_EQ (assigned.first, 0) << assigned.second;

    app.process = std::make_unique<AppProcess> (app.home.get(), "en_US.UTF-8");
    app.main = waitForWindow (mainTitle, 30000, [] (const WindowInfo& w)
                              { return w.width >= 1280 && w.height >= 760; });
    ASSERT_FALSE (app.main.id.isEmpty());
    ASSERT_TRUE (activateWindow (app.main));
    const EditorLayout layout (app.main.width, app.main.height);

    app.clickAt (layout.slotRows[2]);
    const auto original = app.storedText();
    const auto frames = (juce::int64) app.storedSlotC()["sample_num"];
    ASSERT_GT (frames, 0) << original;
    const auto slotRate = (double) frames / (leadIn + body + tail);
    screenshot ("aids-01-selected");

    // Trim: the start just before the first sound, the end after the last.
    app.clickAt (layout.trimSilence);
    const auto trimmed = app.waitForStoredChange (original);
    const auto trimmedSlot = juce::JSON::parse (trimmed);
    const auto start = (juce::int64) trimmedSlot["start_sample"];
    EXPECT_GE (start, (juce::int64) ((leadIn - 0.001) * slotRate)) << trimmed;
    EXPECT_LE (start, (juce::int64) (leadIn * slotRate) + 1) << trimmed;
    EXPECT_LT ((juce::int64) trimmedSlot["end_sample"], frames) << trimmed;
    screenshot ("aids-02-trimmed");
    app.undoTo (original, trimmed, "Trim Silence");

    // Normalise: a peak near -6 dBFS is raised by about 6 dB.
    app.clickAt (layout.normalize);
    const auto normalised = app.waitForStoredChange (original);
    EXPECT_NEAR ((double) juce::JSON::parse (normalised)["gain"], 6.0, 1.0) << normalised;
    screenshot ("aids-03-normalized");
    app.undoTo (original, normalised, "Normalize");

    // The estimate shows once the analysis is done; "Use" sets it as the BPM.
    const juce::Point<int> use (layout.bpmEstimate.getRight() - 12, layout.bpmEstimate.getCentreY());
    juce::String withBpm;
    ASSERT_TRUE (test::waitUntil ([&]
                                  {
                                app.clickAt (use);
                                withBpm = app.waitForStoredChange (original, 4000);
                                return withBpm != original; },
                                  40000))
        << "no estimate to use";
    EXPECT_NEAR ((int) juce::JSON::parse (withBpm)["bpm"], 12000, 50) << withBpm;
    screenshot ("aids-04-bpm-used");
    app.undoTo (original, withBpm, "the estimated BPM");

    // Snap on: the dragged start lands on a zero crossing of the slot WAV.
    app.clickAt (layout.snap);
    const auto strip = layout.waveform;
    dragMouse (app.main, { strip.getX() + 2, strip.getY() + 10 }, { strip.getX() + strip.getWidth() / 3, strip.getY() + 10 });
    const auto snapped = app.waitForStoredChange (original);
    const auto snappedStart = (juce::int64) juce::JSON::parse (snapped)["start_sample"];
    EXPECT_GT (snappedStart, 0) << snapped;
    const auto wav = app.dataFolder().getChildFile ("model/samples").getChildFile (juce::JSON::parse (snapped)["file_name"].toString());
    EXPECT_TRUE (isZeroCrossing (wav, snappedStart)) << snappedStart << " in " << wav.getFullPathName();
    screenshot ("aids-05-snapped");
    app.undoTo (original, snapped, "the snapped drag");

    // Loop on a slot without a BPM asks for one, offering the estimate: Return takes it.
    app.clickAt (layout.loop);
    ASSERT_FALSE (waitForWindow ("Please enter BPM.", 10000).id.isEmpty());
    screenshot ("aids-06-loop-prompt");
    keys ({ "Return" });
    const auto looped = juce::JSON::parse (app.waitForStoredChange (original));
    EXPECT_TRUE ((bool) looped["is_loop"]) << juce::JSON::toString (looped);
    EXPECT_NEAR ((int) looped["bpm"], 12000, 50) << juce::JSON::toString (looped);

    keys ({ "alt+F4" });
    EXPECT_EQ (app.process->waitForExit (30000), 0);

    // The snap switch is remembered.
    const auto settings = common::JsonFile::read (app.dataFolder().getChildFile ("settings/settings.json"));
    EXPECT_TRUE ((bool) settings["SnapToZeroCrossings"]) << juce::JSON::toString (settings);
}
