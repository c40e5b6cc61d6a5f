/*
 * Implements a bank as a name, a base folder and a slot list, handing the work for each slot to
 * the slot. loadFromJson() is the common path: it clears the bank, sets the folder, reads the
 * name, and fills each slot from the JSON or initialises it empty. initialize() takes the same
 * path with no JSON. Cloning builds a new bank on a folder and copies the name and slots into it,
 * and every change broadcasts a message.
 */
#include "padkit/dataset/PdkBankImpl.h"

#include "common/AppConstants.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/PdkCommon.h"

namespace padkit::dataset
{
void PdkBankImpl::setBankName (const juce::String& name)
{
    // A name is one line in the bank list and a string in JSON files.
    bankName = PdkCommon::removeControlCharacters (name);
    sendChangeMessage();
}

bool PdkBankImpl::copyFrom (const PdkBank* other)
{
    if (other == nullptr)
        return false;

    // Copying a bank onto itself does nothing and reports success.
    if (other == this)
        return true;

    bankName = other->getBankName();

    const auto& otherSlots = other->getSlotList();

    // Only as many slots as both lists hold are copied; a failing slot copy returns at once, after
    // the name and the earlier slots have been taken over, and without a change message.
    for (int i = 0; i < slotList.size() && i < otherSlots.size(); ++i)
        if (! slotList.getUnchecked (i)->copyFrom (otherSlots.getUnchecked (i)))
            return false;

    sendChangeMessage();
    return true;
}

PdkBank::Ptr PdkBankImpl::cloneOnFolder (const juce::File& folder) const
{
    auto clone = PdkBank::createInstance();
    // The clone gets its target folder before copying, so the slot copies go into that folder.
    clone->initialize (folder);

    if (! clone->copyFrom (this))
        return nullptr;

    return clone;
}

PdkBank::Ptr PdkBankImpl::cloneOnTempFolder() const
{
    const auto folder = common::AppConstants::getTempDir();
    // When there is no temp folder the result is null, not a bank on an empty path.
    return folder != juce::File() ? cloneOnFolder (folder) : nullptr;
}

void PdkBankImpl::clear()
{
    // clear() forgets the folder and leaves files alone; deleteContent() keeps the folder and has
    // the slots delete their content.
    baseFolder = juce::File();
    bankName = {};

    for (auto* slot : slotList)
        slot->clear();

    sendChangeMessage();
}

void PdkBankImpl::deleteContent()
{
    bankName = {};

    for (auto* slot : slotList)
        slot->deleteContent();

    sendChangeMessage();
}

void PdkBankImpl::initialize (const juce::File& folder)
{
    loadFromJson ({}, folder);
}

juce::Result PdkBankImpl::loadFromJson (const juce::var& json, const juce::File& folder)
{
    clear();
    baseFolder = folder;

    // A non-object, such as the empty var that initialize() passes, gives an empty name.
    bankName = json.isObject() ? PdkCommon::removeControlCharacters (json.getProperty (JsonKey::bankName, juce::String()).toString()) : juce::String();

    const auto* slotArray = json.getProperty (JsonKey::slot, juce::var()).getArray();

    for (int i = 0; i < slotList.size(); ++i)
    {
        auto* slot = slotList.getUnchecked (i);

        // A missing or short slot array leaves the remaining slots initialised empty on the
        // folder; extra entries are ignored.
        if (slotArray != nullptr && i < slotArray->size())
            slot->loadFromJson (slotArray->getReference (i), folder);
        else
            slot->initialize (folder);
    }

    sendChangeMessage();
    // Always ok: nothing in the JSON is rejected here.
    return juce::Result::ok();
}

juce::var PdkBankImpl::saveToJson (int bankNumber) const
{
    auto* object = new juce::DynamicObject();
    juce::var result (object);

    juce::Array<juce::var> slots;

    for (int i = 0; i < slotList.size(); ++i)
        slots.add (slotList.getUnchecked (i)->saveToJson (i));

    // bankNumber is the caller's index; the bank does not store it.
    object->setProperty (JsonKey::bankNumber, bankNumber);
    object->setProperty (JsonKey::bankName, bankName);
    object->setProperty (JsonKey::slot, slots);

    return result;
}
} // namespace padkit::dataset
