#pragma once

#include "padkit/dataset/PdkBankCollection.h"
#include "padkit/dataset/PdkModel.h"

namespace padkit::service
{
/** The records and the selection at one moment, as the edit history keeps
    them: one JSON text per bank (numbered 0, so a bank reads the same
    wherever it stands). States share the texts of banks that did not change
    (juce::String shares its characters), so a step costs about the banks it
    changed. */
struct EditState
{
    juce::StringArray modelBanks;
    int favourite = 0;
    bool hasCollection = false;
    juce::StringArray collectionBanks;
    int selectedBank = 0;
    int selectedSlot = 0;

    static EditState capture (const padkit::dataset::PdkModel& model,
                              const padkit::dataset::PdkBankCollection* collection,
                              int selectedBank,
                              int selectedSlot);

    /** Whether the records are the same; the collection counts only where both hold it. */
    bool hasSameRecords (const EditState& other) const;

    /** Takes the other state's texts where they are equal, so both hold them once. */
    void shareTextsWith (const EditState& other);

    /** In the shapes of model.json and bankcollection.json. */
    juce::var toModelJson() const;
    juce::var toCollectionJson() const;

    /** The text of a bank as states hold it. */
    static juce::String bankText (const padkit::dataset::PdkBank& bank);
};
} // namespace padkit::service
