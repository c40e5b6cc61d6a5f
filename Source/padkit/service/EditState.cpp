/*
 * Turns the model's banks and the optional bank collection into one JSON text per bank, so that a
 * snapshot of the records and the selection can be stored, compared and turned back into JSON.
 * capture() builds every text through bankText(). hasSameRecords() and shareTextsWith() work on
 * those strings, and the two toJson methods parse them back into var trees.
 */
#include "padkit/service/EditState.h"

#include "padkit/dataset/DeviceLimits.h"

#include <map>

namespace padkit::service
{
namespace JsonKey = padkit::dataset::JsonKey;

namespace
{
    // Each text becomes one element, in order, so element i is always the bank of text i.
    juce::var parseAll (const juce::StringArray& texts)
    {
        juce::Array<juce::var> banks;

        for (const auto& text : texts)
            banks.add (juce::JSON::parse (text));

        return banks;
    }

    // Each text that has an equal key in known is replaced by that map's string, so both states
    // refer to one copy. A text with no match stays as it is.
    void share (juce::StringArray& mine, const std::map<juce::String, juce::String>& known)
    {
        for (auto& text : mine)
            if (const auto found = known.find (text); found != known.end())
                text = found->second;
    }
} // namespace

juce::String EditState::bankText (const padkit::dataset::PdkBank& bank)
{
    // The position 0 keeps a bank's text the same wherever the bank stands. The true writes the
    // whole text on one line.
    return juce::JSON::toString (bank.saveToJson (0), true);
}

EditState EditState::capture (const padkit::dataset::PdkModel& model,
                              const padkit::dataset::PdkBankCollection* collection,
                              int selectedBank,
                              int selectedSlot)
{
    EditState state;

    for (const auto* bank : model.getBankList())
        state.modelBanks.add (bankText (*bank));

    state.favourite = model.getFavoriteIndex();
    // A null collection leaves collectionBanks empty and hasCollection false.
    state.hasCollection = collection != nullptr;

    if (collection != nullptr)
        for (const auto* bank : *collection)
            state.collectionBanks.add (bankText (*bank));

    state.selectedBank = selectedBank;
    state.selectedSlot = selectedSlot;
    return state;
}

bool EditState::hasSameRecords (const EditState& other) const
{
    if (modelBanks != other.modelBanks || favourite != other.favourite)
        return false;

    // Example: if this state holds a collection and other does not, equal banks and favourite give
    // true, whatever collectionBanks holds.
    return ! (hasCollection && other.hasCollection) || collectionBanks == other.collectionBanks;
}

void EditState::shareTextsWith (const EditState& other)
{
    std::map<juce::String, juce::String> known;

    // emplace keeps the first of equal texts, so a text found in both lists maps to other's model
    // copy.
    for (const auto* texts : { &other.modelBanks, &other.collectionBanks })
        for (const auto& text : *texts)
            known.emplace (text, text);

    share (modelBanks, known);
    share (collectionBanks, known);
}

juce::var EditState::toModelJson() const
{
    auto* object = new juce::DynamicObject();
    juce::var json (object);
    object->setProperty (JsonKey::favorite, favourite);
    object->setProperty (JsonKey::bank, parseAll (modelBanks));
    return json;
}

juce::var EditState::toCollectionJson() const
{
    auto* object = new juce::DynamicObject();
    juce::var json (object);
    object->setProperty (JsonKey::bankCollection, parseAll (collectionBanks));
    return json;
}
} // namespace padkit::service
