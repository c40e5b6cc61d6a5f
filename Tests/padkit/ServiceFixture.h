/*
 * Provides the shared test bed for the service tests. RecordingService logs each error report
 * before passing it on, and EventLog implements every view-model and clipboard observer interface,
 * turning each notification into one line of text. ServiceFixture builds a fresh project folder,
 * the service, its five view models and the editor interface. SetUp hands the interface and view
 * models to the service, then registers the one log everywhere and empties it, so a test sees only
 * events its own actions cause. Helpers write sine WAV files into a temporary source folder and
 * reach into the data model by bank and slot index.
 */
#pragma once

#include "padkit/LongCommandFactory.h"
#include "padkit/bank/BankViewModel.h"
#include "padkit/browse/BrowseViewModel.h"
#include "padkit/service/MessageResolver.h"
#include "padkit/service/PadkitService.h"
#include "padkit/slot/SlotPadViewModel.h"
#include "padkit/slot/SlotViewModel.h"
#include "padkit/slot_detail/SlotDetailViewModel.h"
#include "padkit/ui/EditorUserInterface.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace test
{
using padkit::service::ErrorCode;
using padkit::ui::MessageType;

/** The service with the error reports it sends recorded. */
class RecordingService : public padkit::service::PadkitService
{
public:
    // errors and subjects grow in step, one entry each per report, so index i of both describes
    // the same report; tests clear both before the action they check.
    std::vector<std::pair<ErrorCode, MessageType>> errors;
    juce::StringArray subjects; // the file each error names, empty where none

    void sendErrorMessage (ErrorCode code, MessageType type, const juce::String& subject) override
    {
        errors.emplace_back (code, type);
        subjects.add (subject);
        // Forwarding to the base class keeps the service's normal reporting, so recording adds
        // nothing to its behaviour.
        PadkitService::sendErrorMessage (code, type, subject);
    }
};

/** One observer of every view model and of the clipboard, writing each
    notification it gets as one line of text. */
struct EventLog : padkit::browse::BrowseObserver,
                  padkit::bank::BankObserver,
                  padkit::slot::SlotObserver,
                  padkit::slot::SlotPadObserver,
                  padkit::slot_detail::SlotDetailObserver,
                  padkit::service::ClipboardObserver
{
    // One string per notification in arrival order, so a test can compare the whole sequence
    // against an expected vector.
    std::vector<std::string> events;
    padkit::slot_detail::SlotDetailInfoData lastDetail;
    padkit::service::ClipboardInfoData lastClipboard;
    // Stays -1 until the first calculated BPM arrives; afterwards holds the BPM times 100, rounded
    // (120.456 gives 12046), so tests compare integers instead of doubles.
    int lastCalcBpm = -1;
    std::optional<double> lastBpmEstimate;

    void log (const juce::String& e) { events.push_back (e.toStdString()); }
    void clear() { events.clear(); }
    // Linear search; true only if some logged line equals e exactly.
    bool contains (const std::string& e) const { return std::find (events.begin(), events.end(), e) != events.end(); }

    // Logs only the number of collection entries, e.g. "collectionLoaded 1".
    void onCollectionLoaded (const std::vector<padkit::browse::BankInfoData>& e) override { log ("collectionLoaded " + juce::String ((int) e.size())); }
    void onCollectionChanged (int idx, const juce::String&, double) override { log ("collectionChanged " + juce::String (idx)); }
    void onCollectionNameChanged (int idx, const juce::String& n) override { log ("collectionName " + juce::String (idx) + " " + n); }
    void onCollectionSelected (int idx) override { log ("collectionSelected " + juce::String (idx)); }

    void onBankLoaded (const std::unique_ptr<padkit::bank::BankListInfoData>&) override { log ("bankLoaded"); }
    void onBankChanged (int idx, const juce::String&, double) override { log ("bankChanged " + juce::String (idx)); }
    void onBankNameChanged (int idx, const juce::String& n) override { log ("bankName " + juce::String (idx) + " " + n); }
    void onBankTimeChanged (int idx, double) override { log ("bankTime " + juce::String (idx)); }
    void onFavoriteChanged (int idx) override { log ("favorite " + juce::String (idx)); }
    void onBankSelected (int idx) override { log ("bankSelected " + juce::String (idx)); }

    void onSlotLoaded (const std::unique_ptr<padkit::slot::SlotListInfoData>&) override { log ("slotLoaded"); }
    void onSlotChanged (int idx, bool, const juce::String&, double, bool) override { log ("slotChanged " + juce::String (idx)); }
    // The one-argument overload, logged as "slotBankName" so it cannot be confused with the
    // indexed two-argument bankName notification above.
    void onBankNameChanged (const juce::String&) override { log ("slotBankName"); }
    void onSlotNameChanged (int idx, const juce::String& n) override { log ("slotName " + juce::String (idx) + " " + n); }
    void onSlotTimeChanged (int idx, double) override { log ("slotTime " + juce::String (idx)); }
    // The slot list and the pads share this notification.
    void onSlotLoopChanged (int idx, bool loop) override { log ("loop " + juce::String (idx) + (loop ? " on" : " off")); }
    void onSlotSelected (int idx) override { log ("slotSelected " + juce::String (idx)); }

    // The pad overload of onSlotChanged takes pad info instead of flags and is logged as
    // "padChanged", keeping it apart from the slot list's "slotChanged".
    void onSlotChanged (int idx, const padkit::slot::SlotPadInfoData&) override { log ("padChanged " + juce::String (idx)); }
    void onSlotStartTimeChanged (int idx, double) override { log ("padStart " + juce::String (idx)); }
    void onSlotEndTimeChanged (int idx, double) override { log ("padEnd " + juce::String (idx)); }
    void onGainChanged (int idx, float) override { log ("padGain " + juce::String (idx)); }

    void onSlotDetailChanged (const padkit::slot_detail::SlotDetailInfoData& info, bool audioChanged) override
    {
        // Kept so tests can inspect the content the detail area was last given, such as its slot
        // index and audio file.
        lastDetail = info;
        log (juce::String ("detailChanged ") + (audioChanged ? "audio" : "same"));
    }
    void onSlotDetailChangedFromSource (const padkit::slot_detail::SlotDetailInfoData& info) override
    {
        lastDetail = info;
        log ("detailFromSource");
    }
    // These overloads carry no slot index; the "detail" prefix separates them from the indexed
    // list and pad notifications of the same name.
    void onSlotNameChanged (const juce::String&) override { log ("detailName"); }
    void onSlotStartTimeChanged (double) override { log ("detailStart"); }
    void onSlotEndTimeChanged (double) override { log ("detailEnd"); }
    void onSlotLoopChanged (bool) override { log ("detailLoop"); }
    void onSlotGainChanged (float) override { log ("detailGain"); }
    void onSlotBeatChanged (double) override { log ("detailBeat"); }
    void onSlotBpmChanged (double) override { log ("detailBpm"); }
    void onSlotBpmCalculated (double bpm) override
    {
        lastCalcBpm = juce::roundToInt (bpm * 100.0);
        log ("detailCalcBpm");
    }

    void onSlotBpmEstimated (int idx, std::optional<double> bpm) override
    {
        // An empty optional is stored as given, so tests can tell "no estimate" from a value.
        lastBpmEstimate = bpm;
        log ("detailBpmEstimated " + juce::String (idx));
    }

    void onClipboardChanged (padkit::service::ClipboardInfoData info) override
    {
        lastClipboard = info;
        // The kind is logged as its integer value, giving lines such as "clipboard 2 Hat"; an
        // empty name leaves a trailing space.
        log ("clipboard " + juce::String (info.kind) + " " + info.name);
    }
};

/** A service on a fresh project folder, wired to its five view models and
    to the editor's dialogs as the editor wires them (without message bubbles),
    with one event log observing everything. */
struct ServiceFixture : ::testing::Test
{
    // project is a fresh project folder per test; sources is a separate temporary folder for input
    // files written by makeWav and the tests.
    ScopedProjectDir project;
    ScopedTempDir sources;
    padkit::LongCommandFactory longCommands{ service };
    padkit::ui::EditorUserInterface editorInterface{ nullptr, longCommands };
    RecordingService service;
    padkit::browse::BrowseViewModel browseVM{ service };
    padkit::bank::BankViewModel bankVM{ service };
    padkit::slot::SlotViewModel slotVM{ service };
    padkit::slot::SlotPadViewModel padVM{ service };
    padkit::slot_detail::SlotDetailViewModel detailVM{ service };
    EventLog log;

    void SetUp() override
    {
        // The service is wired before any observer registers, so the view models already hold the
        // project state when the log joins.
        service.setUserInterface (&editorInterface);
        service.setBrowseVM (&browseVM);
        service.setBankVM (&bankVM);
        service.setSlotVM (&slotVM);
        service.setSlotPadVM (&padVM);
        service.setSlotDetailVM (&detailVM);

        browseVM.addObserver (&log);
        bankVM.addObserver (&log);
        slotVM.addObserver (&log);
        padVM.addObserver (&log);
        detailVM.addObserver (&log);
        service.addClipboardObserver (&log);
        // Registering an observer sends it the current state, so this drops those start-up lines
        // and leaves the log empty for the test body.
        log.clear();
    }

    /** A 16-bit stereo sine WAV of the given length. */
    juce::File makeWav (const juce::String& name, double seconds, double rate = 8000.0)
    {
        const auto file = sources / name;
        // Frames are the duration times the rate, rounded: 0.5 s at 8000 Hz gives 4000. The buffer
        // keeps at least one frame so a zero duration still makes a valid buffer, while the loop
        // and the write use the real count.
        const auto frames = (int) std::llround (seconds * rate);
        juce::AudioBuffer<float> buffer (2, juce::jmax (1, frames));
        buffer.clear();

        for (int i = 0; i < frames; ++i)
            buffer.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f)), buffer.setSample (1, i, buffer.getSample (0, i));

        juce::WavAudioFormat wav;
        // 16-bit stereo at the given rate with no metadata; the file is finished when the writer
        // is destroyed as the function returns.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        return file;
    }

    // getUnchecked does no bounds check, so idx must be a valid bank index.
    padkit::dataset::PdkBank& modelBank (int idx) const { return *service.getDataSet().getModel()->getBankList().getUnchecked (idx); }
    padkit::dataset::PdkSlot& slotOf (int bank, int slot) const { return *modelBank (bank).getSlotList().getUnchecked (slot); }

    // Drops the message types so tests can compare just the sequence of codes.
    std::vector<ErrorCode> errorCodes() const
    {
        std::vector<ErrorCode> codes;
        for (const auto& e : service.errors)
            codes.push_back (e.first);
        return codes;
    }
};
} // namespace test
