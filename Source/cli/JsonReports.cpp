/*
 * Turns the device data set, audio file profiles and removable volumes into juce::var objects that
 * JsonWriter::print later writes out. Each describe function builds one object through a chained
 * JsonWriter, so members appear in the order they are set. describeDataSet nests one slot object
 * per slot inside each bank object and adds a separate list for the bank collection. Durations go
 * through setSeconds, so an unknown length becomes null and any other length is rounded to
 * milliseconds.
 */
#include "cli/JsonReports.h"

#include "cli/JsonWriter.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/service/BankTime.h"

#include <cmath>

namespace cli
{
namespace
{
    using padkit::dataset::DeviceLimits;

    // Slots are lettered by position: index 0 gives "A" and index 3 gives "D". A slot whose actual
    // audio file is the default juce::File is reported only with its letter and "empty": true.
    juce::var describeSlot (const padkit::dataset::PdkSlot& slot, int index)
    {
        JsonWriter json;
        json.set ("slot", juce::String::charToString ((juce::juce_wchar) ('A' + index)));

        if (slot.getActualAudioFilePath() == juce::File())
            return json.set ("empty", true).get();

        return json.set ("empty", false)
            .set ("name", slot.getSlotName())
            .setSeconds ("seconds", slot.getTimeLengthSec())
            .set ("loop", slot.isLoop())
            .set ("gainDb", std::round (slot.getGainDb() * 10.0) / 10.0)
            .set ("bpm", slot.getBpmX100() / 100.0)
            .set ("beats", std::round (slot.getBeatLength() * 100.0) / 100.0)
            .set ("kick", slot.isDubkickMode())
            .get();
    }
} // namespace

juce::var JsonReports::describeDataSet (const padkit::dataset::PdkDataSet& dataSet)
{
    const auto* model = dataSet.getModel();
    juce::Array<juce::var> banks;

    // Banks are numbered from 1 in the output, while the favourite index is compared zero-based.
    // With favourite index 2, the bank with b == 2 ("bank": 3) is the one marked favourite.
    for (int b = 0; b < model->getBankList().size(); ++b)
    {
        const auto* bank = model->getBankList().getUnchecked (b);
        const auto time = padkit::service::getBankTimeSec (bank);
        juce::Array<juce::var> slots;

        for (int s = 0; s < bank->getSlotList().size(); ++s)
            slots.add (describeSlot (*bank->getSlotList().getUnchecked (s), s));

        banks.add (JsonWriter()
                       .set ("bank", b + 1)
                       .set ("name", bank->getBankName())
                       .setSeconds ("seconds", time)
                       .set ("overTimeLimit", time > DeviceLimits::maxBankTimeSec)
                       .set ("favourite", b == model->getFavoriteIndex())
                       .set ("slots", slots)
                       .get());
    }

    const auto* collection = dataSet.getBankCollection();
    juce::Array<juce::var> entries;

    for (int i = 0; i < collection->size(); ++i)
    {
        // The collection yields smart pointers, so get() is passed to getBankTimeSec, which takes
        // a raw pointer.
        const auto bank = (*collection)[i];
        entries.add (JsonWriter()
                         .set ("index", i + 1)
                         .set ("name", bank->getBankName())
                         .setSeconds ("seconds", padkit::service::getBankTimeSec (bank.get()))
                         .get());
    }

    return JsonWriter()
        .set ("dataFolder", dataSet.getProjectFolder().getFullPathName())
        .set ("favouriteBank", model->getFavoriteIndex() + 1)
        .set ("banks", banks)
        .set ("collection", JsonWriter().set ("capacity", DeviceLimits::maxCollectionBanks).set ("banks", entries).get())
        .get();
}

juce::var JsonReports::describeAudioFile (const juce::File& file, const common::AudioFileTools::SourceProfile& profile)
{
    // Seconds are frames divided by the sample rate, so 441000 frames at 44100 Hz give 10.0. A
    // zero or negative rate gives NaN, which setSeconds writes as null.
    return JsonWriter()
        .set ("path", file.getFullPathName())
        .set ("reader", profile.readerType)
        .set ("sampleRate", profile.sampleRate)
        .set ("channels", profile.channels)
        .set ("bitsPerSample", profile.bitsPerSample)
        .set ("bitRate", profile.bitRate)
        .set ("frames", profile.length)
        .setSeconds ("seconds", profile.sampleRate > 0.0 ? (double) profile.length / profile.sampleRate : std::nan (""))
        .get();
}

juce::var JsonReports::describeVolume (const common::RemovableVolumeList::Volume& volume)
{
    return JsonWriter()
        .set ("name", volume.displayName)
        .set ("path", volume.root.getFullPathName())
        .set ("label", volume.volumeLabel)
        .set ("fileSystem", volume.fileSystemType)
        .set ("media", volume.mediaName)
        .set ("removable", volume.removable)
        .get();
}

// Wraps an array under one member name, as {"files": [...]}, so a command prints a single object.
juce::var JsonReports::makeList (const juce::Identifier& member, const juce::Array<juce::var>& elements)
{
    return JsonWriter().set (member, elements).get();
}
} // namespace cli
