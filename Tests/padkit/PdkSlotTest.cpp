/*
 * Tests the slot data model on its own: PdkCommon's file-name splitting and WAV probing, then a
 * PdkSlotImpl bound to a temporary base folder whose "samples" subfolder receives the slot's WAV.
 * The slot tests cover clamping in the setters, assignment with conversion to 96 kHz stereo,
 * copying and cloning between folders, and the JSON round trip. On loading, the WAV on disk
 * decides the audio properties rather than the stored numbers, and each malformed input tried
 * still loads without error. SetUp calls initialize() before every slot test, so every path a slot
 * reports lies under that test's own base folder.
 */
#include "DataSetTestHelpers.h"
#include "common/AppConstants.h"
#include "common/JsonFile.h"
#include "padkit/dataset/PdkCommon.h"
#include "padkit/dataset/PdkSlotImpl.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

using namespace padkit::dataset;

// Each case splits a name into base, extension and trailing bracket number, where -1 means no
// number was taken.
TEST (PdkCommon, DecomposesFileNames)
{
    struct Case
    {
        const char* name;
        const char* base;
        const char* extension;
        int number;
    };

    // A trailing "(n)" counts only when something comes before it and n fits an int. So "(5)"
    // stays the whole base, "2x" is no number, and only the last group of "(1)(3)" counts. A space
    // before the bracket is dropped, as "Kick (2)" gives "Kick", and a lone trailing dot gives an
    // empty extension.
    const Case cases[] = {
        { "Kick (2).mp3", "Kick", ".mp3", 2 },
        { "Snare.wav", "Snare", ".wav", -1 },
        { "Loop(10)", "Loop", "", 10 },
        { "a.b.aiff", "a.b", ".aiff", -1 },
        { "Hat.", "Hat", "", -1 },
        { "(5).wav", "(5)", ".wav", -1 },
        { "Pad(2x).wav", "Pad(2x)", ".wav", -1 },
        { "Pad(1)(3).wav", "Pad(1)", ".wav", 3 },
        { "Big(99999999999).wav", "Big(99999999999)", ".wav", -1 }, // does not fit an int
    };

    for (const auto& c : cases)
    {
        const auto d = PdkCommon::decomposeFilename (c.name);
        // Streaming c.name into each expectation tags a failure with the case that caused it.
        EXPECT_EQ (d.baseName, juce::String (c.base)) << c.name;
        EXPECT_EQ (d.extension, juce::String (c.extension)) << c.name;
        EXPECT_EQ (d.bracketNumber, c.number) << c.name;
    }
}

TEST (PdkCommon, DetectsWavPropsAndRejectsOtherFiles)
{
    test::ScopedTempDir dir;
    // The WAV is 300 mono 16-bit frames at 44.1 kHz, and the props below must mirror exactly these
    // arguments.
    const auto wav = test::writeWav (dir / "a.wav", 300, 44100.0, 1, 16);

    PdkCommon::AudioFileProps props;
    ASSERT_TRUE (PdkCommon::detectWavFileProps (wav, &props));
    EXPECT_EQ (props.lengthInSamples, 300);
    EXPECT_EQ (props.sampleRate, 44100.0);
    EXPECT_EQ (props.numChannels, 1u);
    EXPECT_EQ (props.fileSize, wav.getSize());

    (dir / "b.wav").replaceWithText ("not a wav");
    // fileSize is preset to 7 to show that a failed probe leaves the output struct alone. This
    // holds both for text saved under a .wav name and for a file that does not exist.
    PdkCommon::AudioFileProps untouched;
    untouched.fileSize = 7;
    EXPECT_FALSE (PdkCommon::detectWavFileProps (dir / "b.wav", &untouched));
    EXPECT_FALSE (PdkCommon::detectWavFileProps (dir / "missing.wav", &untouched));
    EXPECT_EQ (untouched.fileSize, 7);
}

// base is the slot's home folder and scratch holds source files outside it, so an assignment has
// to write into base/samples.
struct SlotTest : ::testing::Test
{
    test::ScopedTempDir base, scratch;
    PdkSlot::Ptr slot{ new PdkSlotImpl() };

    // initialize() binds the slot to base before each test body runs, and samples() names the
    // folder the slot writes its WAV into.
    void SetUp() override { slot->initialize (base.get()); }
    juce::File samples() const { return base / "samples"; }
};

TEST_F (SlotTest, SettersClampAsTheDeviceRequires)
{
    // fillSlot gives the slot 300 frames of audio, which bounds the sample-range checks below.
    ASSERT_TRUE (test::fillSlot (*slot, scratch.get(), "s", 300, 1));

    // Each pair is input and stored value. 0 and any negative value store 0, a positive value
    // below the minimum is raised to it, values inside the range are kept exactly, and anything
    // above the maximum is lowered to it.
    const std::pair<int, int> bpm[] = { { 0, 0 }, { -5, 0 }, { 1, DeviceLimits::minBpmX100 }, { 4001, 4001 }, { 12000, 12000 }, { 99998, 99998 }, { DeviceLimits::maxBpmX100 + 1, DeviceLimits::maxBpmX100 } };

    for (const auto& [in, out] : bpm)
    {
        slot->setBpmX100 (in);
        EXPECT_EQ (slot->getBpmX100(), out) << in;
    }

    // Gain is clamped to the device's dB limits on both sides.
    slot->setGainDb (12.0f);
    EXPECT_EQ (slot->getGainDb(), DeviceLimits::maxGainDb);
    slot->setGainDb (-30.0f);
    EXPECT_EQ (slot->getGainDb(), DeviceLimits::minGainDb);

    // The range is clipped to 0 .. audio length, so -10..500 becomes 0..300 for the 300-frame
    // audio.
    slot->setSampleRange ({ -10, 500 });
    EXPECT_EQ (slot->getSampleRange(), juce::Range<juce::int64> (0, 300));
    // The braced pair builds a juce::Range, whose constructor raises an end below the start up to
    // the start. The setter therefore receives 400..400, and the test expects that empty range
    // back as it is.
    slot->setSampleRange ({ 400, 100 });
    EXPECT_EQ (slot->getSampleRange(), juce::Range<juce::int64> (400, 400));

    // At the slot's 96 kHz rate, 96 frames last 0.001 s. At 120 BPM a beat lasts 0.5 s, so the
    // range is 0.001 / 0.5 = 0.002 beats.
    slot->setSampleRange ({ 0, 96 });
    slot->setBpmX100 (12000);
    EXPECT_DOUBLE_EQ (slot->getTimeLengthSec(), 0.001);
    EXPECT_FLOAT_EQ (slot->getBeatLength(), 0.002f);
}

// A WAV named Kick.wav already sits in samples, so the converted copy of "Kick (2).wav" has to be
// stored under a name that is still free.
TEST_F (SlotTest, ConvertModeWritesTheSlotWavUnderAFreeName)
{
    test::writeWav (samples().getChildFile ("Kick.wav"), 10);
    // 4410 frames at 44.1 kHz make 0.1 s of mono source audio.
    const auto source = test::writeWav (scratch / "Kick (2).wav", 4410, 44100.0, 1, 16);

    // These settings come before the assignment. The checks below show that the dubkick flag
    // survives it while BPM and loop are reset to 0 and false.
    slot->setDubkickMode (true);
    slot->setBpmX100 (12000);
    slot->setLoop (true);

    // profile receives what was read from the source, so its rate is the source's 44.1 kHz, not
    // the converted rate.
    common::AudioFileTools::SourceProfile profile;
    ASSERT_TRUE (slot->assignAudioFile (source, &profile, false));

    EXPECT_EQ (profile.sampleRate, 44100.0);
    // Kick.wav is taken, so the stored file is "Kick(2).wav". The slot and display names use the
    // bare base, while the original name keeps the source's spelling with its space.
    EXPECT_EQ (slot->getActualAudioFilePath(), samples().getChildFile ("Kick(2).wav"));
    EXPECT_EQ (slot->getSlotName(), "Kick");
    EXPECT_EQ (slot->getDisplayAudioFileName(), "Kick.wav");
    EXPECT_EQ (slot->getOriginalAudioFileName(), "Kick (2).wav");
    // Conversion yields 96 kHz stereo, so 0.1 s becomes 9600 frames, and the range spans the whole
    // new file.
    EXPECT_EQ (slot->getAudioFileProps().sampleRate, 96000.0);
    EXPECT_EQ (slot->getAudioFileProps().numChannels, 2u);
    EXPECT_EQ (slot->getAudioFileProps().lengthInSamples, 9600);
    EXPECT_EQ (slot->getSampleRange(), juce::Range<juce::int64> (0, 9600));
    // fileSize must describe the written slot WAV, not the source.
    EXPECT_EQ (slot->getAudioFileProps().fileSize, slot->getActualAudioFilePath().getSize());
    EXPECT_TRUE (slot->isDubkickMode());
    EXPECT_EQ (slot->getBpmX100(), 0);
    EXPECT_FALSE (slot->isLoop());

    // A new assignment keeps the previous WAV: the JSON on disk still names it
    // until the record's next save, whose clean-up deletes it.
    const auto previous = slot->getActualAudioFilePath();
    // A null profile pointer is accepted when the caller does not need the source details.
    ASSERT_TRUE (slot->assignAudioFile (test::writeWav (scratch / "Snare.wav", 100), nullptr, false));
    EXPECT_TRUE (previous.exists());
    EXPECT_EQ (slot->getActualAudioFilePath().getFileName(), "Snare.wav");
}

TEST_F (SlotTest, UnreadableSourceChangesNothing)
{
    ASSERT_TRUE (test::fillSlot (*slot, scratch.get(), "keep", 100, 1));
    (scratch / "junk.wav").replaceWithText ("junk");

    // A failed assignment returns false and keeps the earlier name and WAV in place.
    EXPECT_FALSE (slot->assignAudioFile (scratch / "junk.wav", nullptr, false));
    EXPECT_EQ (slot->getSlotName(), "keep");
    EXPECT_TRUE (slot->getActualAudioFilePath().existsAsFile());
}

TEST_F (SlotTest, CopyAndClone)
{
    // The slot's WAV takes its name from "Loop(3)", which the clone's original name must preserve.
    ASSERT_TRUE (test::fillSlot (*slot, scratch.get(), "Loop(3)", 1000, 1));
    slot->setBpmX100 (9000);
    slot->setGainDb (-3.0f);
    slot->setLoop (true);
    slot->setSampleRange ({ 10, 900 });
    slot->setSlotName ("mine");

    test::ScopedTempDir other;
    // In a fresh folder the base name is free, so the clone's WAV is plain "Loop.wav". Its content
    // must match byte for byte (same MD5), and every edited setting must carry over.
    const auto clone = slot->cloneOnFolder (other.get());
    ASSERT_NE (clone, nullptr);
    EXPECT_EQ (clone->getActualAudioFilePath(), other / "samples/Loop.wav");
    EXPECT_EQ (juce::MD5 (clone->getActualAudioFilePath()), juce::MD5 (slot->getActualAudioFilePath()));
    EXPECT_EQ (clone->getSlotName(), "mine");
    EXPECT_EQ (clone->getBpmX100(), 9000);
    EXPECT_EQ (clone->getGainDb(), -3.0f);
    EXPECT_TRUE (clone->isLoop());
    EXPECT_EQ (clone->getSampleRange(), juce::Range<juce::int64> (10, 900));
    EXPECT_EQ (clone->getDisplayAudioFileName(), "Loop.wav");
    EXPECT_EQ (clone->getOriginalAudioFileName(), "Loop(3).wav");

    // Copying an empty slot empties the target; its WAV goes with the
    // clean-up after the record's next save.
    const auto cloneFile = clone->getActualAudioFilePath();
    PdkSlot::Ptr empty (new PdkSlotImpl());
    empty->initialize (other.get());
    // copyFrom succeeds even when the source slot has no audio. The target's path then becomes a
    // default juce::File, while its old WAV stays on disk.
    ASSERT_TRUE (clone->copyFrom (empty.get()));
    EXPECT_TRUE (cloneFile.exists());
    EXPECT_EQ (clone->getActualAudioFilePath(), juce::File());

    // A temporary clone deletes its WAV when the last reference goes.
    auto temp = slot->cloneOnTempFolder();
    ASSERT_NE (temp, nullptr);
    // The temporary clone's WAV lies under the app temp dir and exists only while a Ptr refers to
    // the clone. Setting temp to nullptr drops the last reference, and the source slot's own WAV
    // is unaffected.
    const auto tempFile = temp->getActualAudioFilePath();
    EXPECT_TRUE (tempFile.isAChildOf (common::AppConstants::getTempDir()));
    EXPECT_TRUE (tempFile.existsAsFile());
    temp = nullptr;
    EXPECT_FALSE (tempFile.exists());
    EXPECT_TRUE (slot->getActualAudioFilePath().existsAsFile());
}

TEST_F (SlotTest, JsonObjectHasTheStoredKeyOrderAndIntegerBooleans)
{
    // At 96 kHz, 960 frames last 0.01 s, which is the time_length checked below.
    ASSERT_TRUE (test::fillSlot (*slot, scratch.get(), "Snare", 960, 1));
    slot->setBpmX100 (12000);
    slot->setLoop (true);
    slot->setGainDb (-1.5f);

    // The argument ends up as "slot_number" in the object.
    const auto json = slot->saveToJson (2);
    auto* object = json.getDynamicObject();
    ASSERT_NE (object, nullptr);

    // This is the exact order the object must list its properties in. The loop compares by
    // position, so adding, dropping or reordering a key fails the test.
    const char* keys[] = { "file_size", "bpm", "sample_num", "start_sample", "end_sample", "time_length", "beat_length", "gain", "channel_num", "is_loop", "is_dubkick_mode", "slot_number", "file_name", "display_file_name", "original_file_name", "slot_name" };
    const auto& props = object->getProperties();
    ASSERT_EQ (props.size(), (int) std::size (keys));

    for (int i = 0; i < props.size(); ++i)
        EXPECT_EQ (props.getName (i).toString(), juce::String (keys[i]));

    // Booleans are written as the integers 0 and 1 rather than JSON true and false, while
    // time_length stays a double.
    EXPECT_EQ (json["is_loop"], juce::var (1));
    EXPECT_TRUE (json["is_loop"].isInt());
    EXPECT_TRUE (json["is_dubkick_mode"].isInt());
    EXPECT_TRUE (json["time_length"].isDouble());
    EXPECT_EQ (json["slot_number"], juce::var (2));
    EXPECT_EQ (json["file_name"], juce::var ("Snare.wav"));
    EXPECT_EQ ((double) json["time_length"], 0.01);
    EXPECT_EQ ((double) json["gain"], -1.5);

    // And back.
    PdkSlot::Ptr loaded (new PdkSlotImpl());
    // Loading from the same base folder and saving again must give identical text, which checks
    // values and key order together.
    loaded->loadFromJson (json, base.get());
    EXPECT_EQ (common::JsonFile::toText (loaded->saveToJson (2)), common::JsonFile::toText (json));
}

TEST_F (SlotTest, LoadingNeverFailsAndTakesPropertiesFromTheWav)
{
    // x.wav has 500 frames, and every case naming it must report 500 whatever the JSON claims.
    test::writeWav (samples().getChildFile ("x.wav"), 500);

    struct Case
    {
        const char* json;
        int bpm;
        juce::int64 start, end;
        bool loop;
        const char* file;
        const char* display;
        juce::int64 length;
    };

    // bpm 123 is kept although below the device minimum. start 40 with end 10 collapses to 40..40,
    // and is_loop 1 counts as true. An empty file_name empties the display name too, while a
    // missing file keeps its path, shows file_name as display name and reports length 0. A
    // non-numeric bpm reads as 0, and path-like names or a non-object root leave the slot empty.
    const Case cases[] = {
        // No clamping on load; the WAV's own length wins over "sample_num".
        { R"({"bpm":123,"start_sample":5,"end_sample":50,"sample_num":9,"file_name":"x.wav","is_loop":true})", 123, 5, 50, true, "x.wav", "x.wav", 500 },
        { R"({"start_sample":40,"end_sample":10,"is_loop":1,"file_name":"x.wav","display_file_name":"X.wav"})", 0, 40, 40, true, "x.wav", "X.wav", 500 },
        { R"({"file_name":"","display_file_name":"ghost.wav"})", 0, 0, 0, false, "", "", 0 },
        { R"({"file_name":"missing.wav"})", 0, 0, 0, false, "missing.wav", "missing.wav", 0 },
        { R"({"bpm":"abc","gain":"x"})", 0, 0, 0, false, "", "", 0 },
        // A name from a (restored) file must not reach outside the samples folder.
        { R"({"file_name":"../../victim.wav"})", 0, 0, 0, false, "", "", 0 },
        { R"({"file_name":"/etc/passwd"})", 0, 0, 0, false, "", "", 0 },
        { R"({"file_name":".."})", 0, 0, 0, false, "", "", 0 },
        { R"([1,2,3])", 0, 0, 0, false, "", "", 0 },
    };

    for (const auto& c : cases)
    {
        PdkSlot::Ptr s (new PdkSlotImpl());
        // loadFromJson returns a Result whose wasOk() holds for every case, malformed ones
        // included.
        EXPECT_TRUE (s->loadFromJson (juce::JSON::parse (c.json), base.get()).wasOk());
        EXPECT_EQ (s->getBpmX100(), c.bpm) << c.json;
        EXPECT_EQ (s->getSampleRange(), juce::Range<juce::int64> (c.start, c.end)) << c.json;
        EXPECT_EQ (s->isLoop(), c.loop) << c.json;
        // An empty expected name means the slot has no file, which is compared against a default
        // juce::File.
        EXPECT_EQ (s->getActualAudioFilePath(), juce::String (c.file).isEmpty() ? juce::File() : samples().getChildFile (c.file)) << c.json;
        EXPECT_EQ (s->getDisplayAudioFileName(), juce::String (c.display)) << c.json;
        EXPECT_EQ (s->getAudioFileProps().lengthInSamples, c.length) << c.json;
        // Saving writes the loop flag as 1 or 0 whether it was read as true or as 1.
        EXPECT_EQ ((int) s->saveToJson (0)["is_loop"], c.loop ? 1 : 0);
    }
}
