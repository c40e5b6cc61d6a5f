/*
 * Checks that parsed model or bank-collection JSON has the shape the loaders expect, and loads a
 * record file with that check. A file that fails the check is moved aside under a stamped name
 * instead of being discarded. The checks nest: record, then bank array, then each bank's slots,
 * then each slot's fields. The remaining functions gather the sample names a stored record names,
 * and find or copy the files set aside, which the header's save path consults before it deletes
 * samples.
 */
#include "padkit/dataset/RecordFile.h"

#include "common/FileCopy.h"
#include "common/FileSystemSync.h"
#include "common/RealPath.h"
#include "padkit/dataset/DeviceLimits.h"

#include <cmath>

namespace padkit::dataset
{
namespace
{
    // Accepts a missing value, text, a bool or an integer, but a double only when it is finite and
    // smaller than limit in size; 1.5e9 passes a limit of 2.0e9, while 3.0e9 fails.
    bool isNumberOrText (const juce::var& value, double limit)
    {
        if (value.isVoid() || value.isString() || value.isBool() || value.isInt() || value.isInt64())
            return true;

        // Converting NaN or a huge number to an integer is undefined.
        return value.isDouble() && std::isfinite ((double) value) && std::abs ((double) value) < limit;
    }

    bool isSlotShape (const juce::var& slot)
    {
        if (slot.getDynamicObject() == nullptr) // an array is an "object" to var
            return false;

        // 2.0e9 lies inside the int range and 9.0e18 inside the int64 range, so these values
        // convert to those integer types without overflow.
        for (const auto* key : { JsonKey::bpm, JsonKey::gain, JsonKey::isLoop, JsonKey::isDubkickMode })
            if (! isNumberOrText (slot.getProperty (key, {}), 2.0e9))
                return false;

        for (const auto* key : { JsonKey::startSample, JsonKey::endSample })
            if (! isNumberOrText (slot.getProperty (key, {}), 9.0e18))
                return false;

        // Text fields may hold any scalar; only an object or an array is refused.
        for (const auto* key : { JsonKey::fileName, JsonKey::displayFileName, JsonKey::originalFileName, JsonKey::slotName })
        {
            const auto value = slot.getProperty (key, {});

            if (value.isObject() || value.isArray())
                return false;
        }

        return true;
    }

    bool isBankShape (const juce::var& bank)
    {
        if (bank.getDynamicObject() == nullptr)
            return false;

        const auto name = bank.getProperty (JsonKey::bankName, {});
        const auto slots = bank.getProperty (JsonKey::slot, {});

        if (name.isObject() || name.isArray() || ! (slots.isVoid() || slots.isArray()))
            return false;

        if (const auto* array = slots.getArray())
            for (const auto& slot : *array)
                if (! isSlotShape (slot))
                    return false;

        return true;
    }

    bool isBankArrayShape (const juce::var& banks)
    {
        if (banks.isVoid())
            return true;

        if (! banks.isArray())
            return false;

        for (const auto& bank : *banks.getArray())
            if (! isBankShape (bank))
                return false;

        return true;
    }
} // namespace

bool RecordFile::isModelShape (const juce::var& json)
{
    // isNumberOrText accepts text, so a string favorite is refused separately; a missing favorite
    // passes.
    return json.getDynamicObject() != nullptr
           && isNumberOrText (json.getProperty (JsonKey::favorite, {}), 2.0e9)
           && ! json.getProperty (JsonKey::favorite, {}).isString()
           && isBankArrayShape (json.getProperty (JsonKey::bank, {}));
}

bool RecordFile::isCollectionShape (const juce::var& json)
{
    return json.getDynamicObject() != nullptr && isBankArrayShape (json.getProperty (JsonKey::bankCollection, {}));
}

RecordFile::Loaded RecordFile::load (const juce::File& jsonFile, const std::function<bool (const juce::var&)>& isValidShape)
{
    Loaded loaded;
    auto read = common::JsonFile::readChecked (jsonFile);

    // A file that parses but has the wrong shape is treated like one that cannot be parsed, so it
    // is moved aside too.
    if (read.isOk() && ! isValidShape (read.value))
        read.status = common::JsonFile::ReadResult::Status::unreadable;

    loaded.status = read.status;

    if (read.isOk())
    {
        loaded.json = read.value;
        return loaded;
    }

    // Only an unreadable file is moved aside; any other status is returned as it is.
    if (! read.isUnreadable())
        return loaded;

    // Kept under a name that tells what it is and when it was found, never
    // overwritten: the next save must not destroy what may be recovered.
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    const auto folder = jsonFile.getParentDirectory();
    // The name is the file name, the marker and the stamp; when that name is taken, -2, -3 and so
    // on are appended until a free one is found.
    auto kept = folder.getChildFile (jsonFile.getFileName() + unreadableMarker + stamp);

    // A dangling link also counts as taken: exists() follows links and would not see it, and
    // rename would replace it.
    for (int n = 2; kept.exists() || kept.isSymbolicLink(); ++n)
        kept = folder.getChildFile (jsonFile.getFileName() + unreadableMarker + stamp + "-" + juce::String (n));

    // keptAs is set only when the rename succeeded; on failure the file stays under its own name,
    // and keptFailed tells the caller.
    if (std::rename (jsonFile.getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()) == 0)
    {
        common::FileSystemSync::syncFolderEntries (folder);
        loaded.keptAs = kept;
    }
    else
    {
        loaded.keptFailed = true;
    }

    return loaded;
}

std::set<juce::String> RecordFile::namedSampleFiles (const juce::var& json)
{
    std::set<juce::String> names;

    // Both keys are read, so one call serves either record; an absent key adds nothing, and the
    // set drops duplicate names.
    for (const auto* key : { JsonKey::bank, JsonKey::bankCollection })
        if (const auto* banks = json.getProperty (key, {}).getArray())
            for (const auto& bank : *banks)
                addNamedSampleFiles (bank, names);

    return names;
}

void RecordFile::addNamedSampleFiles (const juce::var& bank, std::set<juce::String>& names)
{
    if (const auto* slots = bank.getProperty (JsonKey::slot, {}).getArray())
        for (const auto& slot : *slots)
            if (const auto name = slot.getProperty (JsonKey::fileName, {}).toString(); PdkCommon::isPlainFileName (name))
                names.insert (name);
}

bool RecordFile::isReadable (const juce::File& jsonFile, bool (*isValidShape) (const juce::var&))
{
    const auto read = common::JsonFile::readChecked (jsonFile);
    return read.isOk() && isValidShape (read.value);
}

juce::Array<juce::File> RecordFile::findKeptUnreadableFiles (const juce::File& folder)
{
    juce::Array<juce::File> kept;

    // Not recursive; this lists files and folders whose name contains the marker anywhere.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        if (entry.getFile().getFileName().contains (unreadableMarker))
            kept.add (entry.getFile());

    // The stamp puts the year first in fixed-width fields, so for one base name, sorting by name
    // puts the older kept files first.
    std::sort (kept.begin(), kept.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFileName() < b.getFileName(); });
    return kept;
}

bool RecordFile::carryKeptUnreadableFiles (const juce::File& fromFolder, const juce::File& toFolder)
{
    // Stops at the first failed copy, leaving the copies already made in toFolder.
    for (const auto& kept : findKeptUnreadableFiles (fromFolder))
        if (common::RealPath::isRegularFile (kept) && ! common::FileCopy::copy (kept, toFolder.getChildFile (kept.getFileName())))
            return false;

    return true;
}
} // namespace padkit::dataset
