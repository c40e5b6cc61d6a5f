#include "support/TestHelpers.h"

#include "common/player/AudioPlayer.h"
#include "common/player/DefaultOutputDeviceWatcher.h"
#include "common/player/SilentOutputDeviceType.h"

#include <gtest/gtest.h>

using common::player::AudioPlayer;

namespace
{
/** A stereo WAV of a quiet tone. */
juce::File writeWav (const juce::File& file, double rate, int frames)
{
    juce::AudioBuffer<float> tone (2, frames);

    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch)
            tone.setSample (ch, i, 0.25f * (float) std::sin (0.05 * i));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (tone, 0, frames);
    return file;
}

/** Counts change messages and error reports of one player. */
struct Listener : juce::ChangeListener
{
    explicit Listener (AudioPlayer& p)
        : player (p)
    {
        player.addChangeListener (this);
        player.setErrorHandler ([this]
                                { ++errors; });
    }

    ~Listener() override { player.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }

    AudioPlayer& player;
    int changes = 0, errors = 0;
};

struct LoadFailure
{
    const char* name;
    bool useReaderLibrary;
    int expectedReports;
};

class PlayerLoadFailure : public ::testing::TestWithParam<LoadFailure>
{
};
} // namespace

// A file that cannot be played leaves no file current and is reported once;
// an empty URL is no file at all and is not reported.
TEST_P (PlayerLoadFailure, LeavesNoFileAndReportsOnce)
{
    const auto& c = GetParam();
    test::ScopedTempDir dir;
    const auto good = writeWav (dir / "good.wav", 48000.0, 4800);
    (dir / "folder.wav").createDirectory();
    (dir / "text.wav").replaceWithText ("not audio at all");

    AudioPlayer player (false);
    player.loadAudioResource (juce::URL (good), c.useReaderLibrary);
    ASSERT_FALSE (player.getCurrentAudioFile().isEmpty());

    Listener listener (player);
    const juce::String name (c.name);
    player.loadAudioResource (name.isEmpty() ? juce::URL() : juce::URL (dir / name), c.useReaderLibrary);

    EXPECT_TRUE (player.getCurrentAudioFile().isEmpty());
    EXPECT_EQ (listener.errors, c.expectedReports);
    EXPECT_FALSE (player.isPlaying());
}

INSTANTIATE_TEST_SUITE_P (Files, PlayerLoadFailure, ::testing::Values (LoadFailure{ "missing.wav", false, 1 }, LoadFailure{ "missing.wav", true, 1 }, LoadFailure{ "folder.wav", false, 1 }, LoadFailure{ "text.wav", false, 1 }, LoadFailure{ "text.wav", true, 1 }, LoadFailure{ "", false, 0 }, LoadFailure{ "", true, 0 }), [] (const auto& testInfo)
                          { return test::testNameFrom ((*testInfo.param.name != 0 ? juce::String (testInfo.param.name) : juce::String ("no file"))
                                                       + (testInfo.param.useReaderLibrary ? " reader library" : " framework")); });

// A WAV cut short on disk still plays what it holds, and the user is told.
TEST (AudioPlayer, ATruncatedFilePlaysWhatItHoldsAndIsReported)
{
    test::ScopedTempDir dir;
    const auto file = writeWav (dir / "cut.wav", 48000.0, 48000);
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    file.replaceWithData (bytes.getData(), bytes.getSize() / 2);

    AudioPlayer player (false);
    Listener listener (player);
    player.loadAudioResource (juce::URL (file), false);

    EXPECT_EQ (player.getCurrentAudioFile().getLocalFile(), file);
    EXPECT_EQ (listener.errors, 1);
    EXPECT_LT (player.getTransportSource()->getLoopRange().getEnd(), 30000);
}

// The whole round a pad makes: load, range, loop, start; pressed again it
// stops (loop) or restarts (one-shot); a one-shot ends by itself at the range
// end. Every start and stop reaches the listeners.
TEST (AudioPlayer, StartOrStopPlaysFromTheRangeStart)
{
    test::ScopedTempDir dir;
    const auto file = writeWav (dir / "pad.wav", 48000.0, 96000);

    AudioPlayer player (false);
    Listener listener (player);
    auto transport = player.getTransportSource();

    player.loadAudioResource (juce::URL (file), false);
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return listener.changes == 1; }));

    player.setLooping (true);
    player.setPlaybackRange ({ 0.5, 1.5 });
    EXPECT_EQ (transport->getLoopRange(), (juce::Range<juce::int64> (24000, 72000)));

    player.startOrStop (false);
    EXPECT_TRUE (player.isPlaying());
    EXPECT_GE (transport->getCurrentPosition(), 0.5);
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return transport->getCurrentPosition() > 0.55; }));

    player.startOrStop (false);
    EXPECT_FALSE (player.isPlaying());

    player.startOrStop (true);
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return transport->getCurrentPosition() > 0.6; }));
    player.startOrStop (true);
    EXPECT_TRUE (player.isPlaying());
    EXPECT_LT (transport->getCurrentPosition(), 0.6);

    // One-shot: the range plays once, then playback ends by itself.
    player.setLooping (false);
    player.setPlaybackRange ({ 0.1, 0.2 });
    player.startOrStop (true);
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return ! player.isPlaying(); }));

    const auto changesBefore = listener.changes;
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return listener.changes > changesBefore || listener.changes >= 4; }));
    EXPECT_EQ (listener.errors, 0);
}

// Through the reader library the whole file is the range until one is set.
TEST (AudioPlayer, TheReaderLibraryPlaysTheWholeFile)
{
    test::ScopedTempDir dir;
    const auto file = writeWav (dir / "browse.wav", 44100.0, 22050);

    AudioPlayer player (false);
    player.loadAudioResource (juce::URL (file), true);

    EXPECT_EQ (player.getCurrentAudioFile().getLocalFile(), file);
    EXPECT_EQ (player.getTransportSource()->getLoopRange(), (juce::Range<juce::int64> (0, 22050)));
    EXPECT_EQ (player.getTransportSource()->getSourceSampleRate(), 44100.0);
}

// This machine has no sound card: the player opens the system's default
// output, finds none, plays on the silent device and says so at the first
// start only.
TEST (AudioPlayer, WithoutASoundCardPlaysSilentlyAndSaysSoOnce)
{
    AudioPlayer player;

    if (player.hasOutputDevice())
        GTEST_SKIP() << "this machine has an audio output: " << player.getDeviceManager().getCurrentAudioDeviceType() << " " << player.getDeviceManager().getCurrentAudioDevice()->getName();

    ASSERT_NE (player.getDeviceManager().getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (player.getDeviceManager().getCurrentAudioDeviceType(), common::player::SilentOutputDeviceType::typeName);

    int reports = 0;
    player.setNoOutputHandler ([&]
                               { ++reports; });

    test::ScopedTempDir dir;
    player.loadAudioResource (juce::URL (writeWav (dir / "quiet.wav", 48000.0, 48000)), false);
    player.setPlaybackRange ({ 0.0, 0.5 });
    player.startOrStop (true);
    player.startOrStop (false);
    player.startOrStop (true);

    EXPECT_EQ (reports, 1);
    EXPECT_TRUE (player.isPlaying());
}

// The watcher speaks only when the default output's name changes.
TEST (AudioPlayer, DefaultOutputWatcherReportsOnlyChanges)
{
    juce::StringArray answers{ "default", "default", "USB Audio", "USB Audio", "", "default" };
    int asked = 0;

    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;

    AudioPlayer::DefaultOutputDeviceWatcher watcher ([&]
                                                     { return answers[asked++]; },
                                                     60000);
    watcher.addChangeListener (&counter);

    for (int i = 1; i < answers.size(); ++i)
    {
        watcher.check();
        test::pumpFor (20);
    }

    EXPECT_EQ (counter.count, 3);
    EXPECT_EQ (watcher.getLastDefaultName(), "default");
    watcher.removeChangeListener (&counter);
}
