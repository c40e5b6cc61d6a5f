// The editing aids through the service and the slot detail view model: trim
// to the audible part, normalise, the trim on assign and the tempo estimate,
// each an undo step of its own (or of the assignment).

#include "ServiceFixture.h"
#include "common/AppSettings.h"
#include "support/SynthesizedLoops.h"

using test::ErrorCode;
using test::ServiceFixture;

namespace
{
// Sources are written at 48 kHz, while positions are turned into seconds with slotRate(), the rate
// of the slot's stored WAV.
constexpr double sourceRate = 48000.0;
constexpr double hitSeconds = 0.3;

// The signal is silent until hitSeconds, then a 440 Hz sine of the given peak decaying as exp(-t /
// 0.1). With the 0.8 peak, the envelope reaches -50 dBFS (10^-2.5) about 0.553 s after the hit.
float hitAfterSilence (int frame, float peak = 0.8f)
{
    const auto t = frame / sourceRate - hitSeconds;
    return t < 0.0 ? 0.0f : peak * (float) (std::sin (juce::MathConstants<double>::twoPi * 440.0 * t) * std::exp (-t / 0.1));
}
} // namespace

struct EditingAidsFixture : ServiceFixture
{
    // Deleting the settings singleton keeps the trim-on-assign option set in one test from
    // reaching the next.
    void TearDown() override { common::AppSettingsSingleton::deleteInstance(); }

    // Writes 2 s of stereo hitAfterSilence at 48 kHz into the sources folder.
    juce::File hitFile()
    {
        return test::writeStereoWav (sources / "hit.wav", 2.0, sourceRate, [] (int i)
                                     { return hitAfterSilence (i); });
    }

    // Both helpers read slots of the first bank.
    juce::Range<juce::int64> rangeOf (int slot) const { return slotOf (0, slot).getSampleRange(); }
    double slotRate (int slot) const { return slotOf (0, slot).getAudioFileProps().sampleRate; }
};

TEST_F (EditingAidsFixture, TrimSilenceIsOneStepThatUndoRestoresExactly)
{
    ASSERT_TRUE (service.assignAudioFile (0, hitFile()));
    // 0.05..1.9 s starts in the silence and ends in the faded tail, so trimming has to move both
    // ends.
    ASSERT_TRUE (service.changeSlotTimeRange (0, 0.05, 1.9));
    const auto before = rangeOf (0);

    ASSERT_TRUE (service.trimSilence (0, -50.0f));
    EXPECT_EQ (service.getUndoName(), "Trim Silence");

    // The start lies within a millisecond before the hit; the end where the decay falls below -50 dBFS.
    const auto rate = slotRate (0);
    // Range bounds in seconds at the slot's rate.
    const auto start = rangeOf (0).getStart() / rate, end = rangeOf (0).getEnd() / rate;
    EXPECT_LE (start, hitSeconds + 1.0 / rate);
    EXPECT_GE (start, hitSeconds - 0.001);
    // The end is expected at hitSeconds + 0.1 * ln(0.8 / 10^-2.5), about 0.3 + 0.553 = 0.853 s,
    // within 5 ms.
    EXPECT_NEAR (end, hitSeconds + 0.1 * std::log (0.8 / std::pow (10.0, -2.5)), 0.005);
    EXPECT_NEAR (detailVM.getInfo().rangeStartSec, start, 1.0e-9);
    EXPECT_TRUE (log.contains ("padStart 0") && log.contains ("padEnd 0"));

    // One undo returns the exact earlier range, and the range change before it is the step named
    // "Trim".
    ASSERT_TRUE (service.undo());
    EXPECT_EQ (rangeOf (0), before);
    EXPECT_EQ (service.getUndoName(), "Trim");

    // A higher threshold ends the range earlier.
    ASSERT_TRUE (service.trimSilence (0, -20.0f));
    // At -20 dBFS (0.1) the end comes earlier, at 0.3 + 0.1 * ln(8), about 0.508 s.
    EXPECT_NEAR (rangeOf (0).getEnd() / rate, hitSeconds + 0.1 * std::log (0.8 / 0.1), 0.005);
}

TEST_F (EditingAidsFixture, SilenceIsLeftAloneWithAMessage)
{
    // Slot 1 gets a one-second file of pure zeros.
    ASSERT_TRUE (service.assignAudioFile (1, test::writeStereoWav (sources / "silence.wav", 1.0, sourceRate, [] (int)
                                                                   { return 0.0f; })));
    const auto before = rangeOf (1);
    service.errors.clear();

    // Both aids refuse with SilenceOnly each and change nothing. They add no undo step, so the
    // assignment stays the latest.
    EXPECT_FALSE (service.trimSilence (1, -50.0f));
    EXPECT_FALSE (service.normalizeGain (1));
    EXPECT_EQ (errorCodes(), std::vector<ErrorCode> ({ ErrorCode::SilenceOnly, ErrorCode::SilenceOnly }));
    EXPECT_EQ (rangeOf (1), before);
    EXPECT_EQ (slotOf (0, 1).getGainDb(), 0.0f);
    EXPECT_EQ (service.getUndoName(), "Assign Sample");

    // An empty slot has nothing to work on and says nothing.
    service.errors.clear();
    // Slot 2 was never assigned, and refusals on it raise no error.
    EXPECT_FALSE (service.trimSilence (2, -50.0f));
    EXPECT_FALSE (service.normalizeGain (2));
    EXPECT_TRUE (service.errors.empty());
}

TEST_F (EditingAidsFixture, NormalizeBringsTheTrimmedRangesPeakToFullScaleWithinTheGainLimits)
{
    // One second at -6 dBFS, then one at -30 dBFS.
    const auto file = test::writeStereoWav (sources / "tones.wav", 2.0, sourceRate, [] (int i)
                                            { return (i < (int) sourceRate ? std::pow (10.0f, -6.0f / 20.0f) : std::pow (10.0f, -30.0f / 20.0f))
                                                     * std::sin (juce::MathConstants<float>::twoPi * 100.0f * (float) i / (float) sourceRate); });
    ASSERT_TRUE (service.assignAudioFile (0, file));
    // Starting from 2.5 dB gives undo a distinct value to return to.
    ASSERT_TRUE (service.changeGainDb (0, 2.5f));

    // The loud second peaks at -6 dBFS, so the gain is set to about +6 dB on a 0.01 dB grid, not
    // added to the 2.5 dB.
    ASSERT_TRUE (service.normalizeGain (0));
    EXPECT_EQ (service.getUndoName(), "Normalize");
    EXPECT_NEAR (slotOf (0, 0).getGainDb(), 6.0f, 0.011f);
    EXPECT_EQ (juce::roundToInt (slotOf (0, 0).getGainDb() * 100.0f) / 100.0f, slotOf (0, 0).getGainDb()) << "on the grid";
    EXPECT_EQ (detailVM.getInfo().gainDb, slotOf (0, 0).getGainDb());

    ASSERT_TRUE (service.undo());
    EXPECT_EQ (slotOf (0, 0).getGainDb(), 2.5f);

    // Only the quiet second played: +30 dB is more than the gain allows.
    ASSERT_TRUE (service.changeSlotTimeRange (0, 1.1, 1.9));
    // 1.1..1.9 s holds only the -30 dBFS tone. The +30 dB it would need exceeds the gain limit, so
    // the gain is held at 9 dB.
    ASSERT_TRUE (service.normalizeGain (0));
    EXPECT_EQ (slotOf (0, 0).getGainDb(), 9.0f);
}

TEST_F (EditingAidsFixture, TheTrimOnAssignIsPartOfTheAssignmentsStep)
{
    ASSERT_TRUE (service.assignAudioFile (0, hitFile()));
    // With the setting off, assignment keeps the whole file and the range starts at 0.
    EXPECT_EQ (rangeOf (0).getStart(), 0) << "off by default";

    // The setting lives in the settings singleton, which TearDown removes.
    common::AppSettingsSingleton::getInstance()->setTrimSilenceOnAssign (true);
    ASSERT_TRUE (service.assignAudioFile (1, hitFile()));
    EXPECT_NEAR (rangeOf (1).getStart() / slotRate (1), hitSeconds, 0.001);
    EXPECT_EQ (service.getUndoName(), "Assign Sample");

    ASSERT_TRUE (service.undo());
    // Assignment and trim undo together, and a length of 0 shows the slot empty again.
    EXPECT_EQ (slotOf (0, 1).getTimeLengthSec(), 0.0) << "one undo empties the slot again";

    // A drop of several files trims each of them, still as one step.
    const auto second = test::writeStereoWav (sources / "hit 2.wav", 1.0, sourceRate, [] (int i)
                                              { return hitAfterSilence (i); });
    // Dropping two files on slot 2 fills slots 2 and 3. Assignment finishes asynchronously, so the
    // message loop is pumped until slot 3 holds audio.
    ASSERT_TRUE (service.assignAudioFiles (2, { hitFile().getFullPathName(), second.getFullPathName() }));
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return slotOf (0, 3).getTimeLengthSec() > 0.0; }));
    EXPECT_NEAR (rangeOf (2).getStart() / slotRate (2), hitSeconds, 0.001);
    EXPECT_NEAR (rangeOf (3).getStart() / slotRate (3), hitSeconds, 0.001);
    // One undo clears both slots at once.
    ASSERT_TRUE (service.undo());
    EXPECT_EQ (slotOf (0, 2).getTimeLengthSec(), 0.0);
    EXPECT_EQ (slotOf (0, 3).getTimeLengthSec(), 0.0);
}

TEST_F (EditingAidsFixture, TheBpmEstimateArrivesOnTheMessageThreadAndChangesNothing)
{
    // A synthesized breakbeat at 126 BPM, written as 44.1 kHz stereo.
    const auto loop = test::loops::makeLoop (test::loops::Pattern::breakbeat, 126.0, 2, 44100.0);
    const auto file = test::writeStereoWav (sources / "break.wav", (double) loop.size() / 44100.0, 44100.0, [&] (int i)
                                            { return loop[(size_t) i]; });
    ASSERT_TRUE (service.assignAudioFile (2, file));
    // Recorded to show that the estimate is only reported and never stored in the slot.
    const auto bpmBefore = slotOf (0, 2).getBpmX100();
    log.clear();

    // The request returns at once with isEstimatingBpm() true. The answer comes as a
    // "detailBpmEstimated <slot>" event on the message thread, so the loop is pumped for up to 30
    // s.
    detailVM.requestBpmEstimate();
    EXPECT_TRUE (detailVM.isEstimatingBpm());
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return log.contains ("detailBpmEstimated 2"); },
                                  30000));
    ASSERT_TRUE (log.lastBpmEstimate.has_value());
    EXPECT_NEAR (*log.lastBpmEstimate, 126.0, 0.5);
    EXPECT_FALSE (detailVM.isEstimatingBpm());
    EXPECT_EQ (slotOf (0, 2).getBpmX100(), bpmBefore);

    // A newer request supersedes the older one: one answer. Another slot supersedes it too.
    log.clear();
    // Two back-to-back requests give only one event, and pumpFor(300) leaves a late second answer
    // time to show up.
    detailVM.requestBpmEstimate();
    detailVM.requestBpmEstimate();
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return log.contains ("detailBpmEstimated 2"); },
                                  30000));
    test::pumpFor (300);
    EXPECT_EQ (std::count (log.events.begin(), log.events.end(), "detailBpmEstimated 2"), 1);

    log.clear();
    detailVM.requestBpmEstimate();
    // Selecting another slot before the answer drops it, so no event for slot 2 arrives within 1.5
    // s.
    ASSERT_TRUE (service.selectSlot (0));
    test::pumpFor (1500);
    EXPECT_FALSE (log.contains ("detailBpmEstimated 2"));

    // An empty slot has no beat, at once.
    detailVM.requestBpmEstimate();
    // Slot 0 is empty, so the event comes synchronously and carries no value.
    EXPECT_TRUE (log.contains ("detailBpmEstimated 0"));
    EXPECT_FALSE (log.lastBpmEstimate.has_value());
}

TEST_F (EditingAidsFixture, AViewModelGoingAwayStopsItsEstimate)
{
    const auto loop = test::loops::makeLoop (test::loops::Pattern::fourOnTheFloor, 100.0, 4, 44100.0);
    const auto file = test::writeStereoWav (sources / "long.wav", (double) loop.size() / 44100.0, 44100.0, [&] (int i)
                                            { return loop[(size_t) i]; });
    ASSERT_TRUE (service.assignAudioFile (0, file));

    test::EventLog other;
    {
        // This view model lives only in the inner scope, bound to slot 0 and observed by other.
        // Leaving the scope destroys it while its estimate is still running.
        padkit::slot_detail::SlotDetailViewModel vm (service);
        vm.updateSlotDetail (0, slotOf (0, 0), true, false);
        vm.addObserver (&other);
        vm.requestBpmEstimate();
    }

    // After 500 ms of pumping, no estimate has reached the destroyed model's observer.
    test::pumpFor (500);
    EXPECT_FALSE (other.contains ("detailBpmEstimated 0"));
}
