#pragma once

#include "common/JsonFile.h"
#include "padkit/dataset/PdkBank.h"
#include "padkit/dataset/PdkCommon.h"
#include "padkit/dataset/SaveGate.h"

#include <functional>
#include <set>

namespace padkit::dataset
{
/** The save step shared by the model and the bank collection: their JSON file
    written atomically, then the WAV files of their samples folder that no slot
    names any more deleted. */
class RecordFile
{
public:
    /** False when nothing was written (no file yet, saves held back by the
        gate, or the write failed); the record then stays dirty. */
    template <typename BankRange>
    static bool save (const juce::File& jsonFile, SaveGate* gate, const std::function<juce::var()>& makeJson, const BankRange& banks)
    {
        if (jsonFile == juce::File())
            return false;

        const SaveGate::ScopedSave save (gate);

        if (! save.isAllowed())
            return false;

        // Written beside the old file and renamed over it, so a crash never
        // leaves a truncated file.
        if (common::JsonFile::writeAtomically (jsonFile, makeJson()).failed())
            return false;

        std::set<juce::File> referenced;

        for (const auto* bank : banks)
            for (const auto* slot : bank->getSlotList())
                if (const auto wav = slot->getActualAudioFilePath(); wav != juce::File() && wav.existsAsFile())
                    referenced.insert (wav);

        PdkCommon::deleteUnreferencedWavFiles (PdkCommon::getSamplesFolderForBaseFolder (jsonFile.getParentDirectory()),
                                               referenced);
        return true;
    }

private:
    RecordFile() = delete;
};
} // namespace padkit::dataset
