/*
 * Keeps the status as one DynamicObject, loaded at construction and written back enciphered
 * through CryptoFile. Each real change made through set or take marks the object dirty and
 * triggers an async update, so several changes in a row cost a single save on the message thread.
 * The destructor saves whatever is still pending.
 */
#include "common/PersistentStatus.h"

#include "common/CryptoFile.h"
#include "common/JsonFile.h"

namespace common
{
const juce::Identifier PersistentStatus::PidCid ("Cid");
const juce::Identifier PersistentStatus::PidOsName ("OsName");
const juce::Identifier PersistentStatus::PidOsVersion ("OsVersion");
const juce::Identifier PersistentStatus::PidBankCollectionSize ("BankCollectionSize");
const juce::Identifier PersistentStatus::PidGuiLangId ("GuiLangId");
const juce::Identifier PersistentStatus::PidActionStartQuitTime ("$ActionStartQuitTime");

PersistentStatus::PersistentStatus (const juce::File& fileIn)
    : file (fileIn)
{
    // An unreadable status only costs the usage log its memory.
    juce::String text;
    juce::var parsed;

    // A failed read, a failed parse or a result that is not an object all leave the empty object,
    // so get then returns void for every key.
    if (CryptoFile::getInstance()->readText (file, text) && JsonFile::parseBounded (text, parsed).wasOk())
        if (auto* object = parsed.getDynamicObject())
            properties = object;
}

PersistentStatus::~PersistentStatus()
{
    // The pending callback is cancelled first and the save is done here directly, so no async save
    // runs on an object being destroyed.
    cancelPendingUpdate();
    saveIfNeeded();
}

juce::var PersistentStatus::get (const juce::Identifier& key) const
{
    return properties->getProperty (key);
}

bool PersistentStatus::set (const juce::Identifier& key, const juce::var& value)
{
    // The hasProperty test lets a void value still be stored under a key that is absent.
    if (properties->hasProperty (key) && properties->getProperty (key) == value)
        return false;

    properties->setProperty (key, value);
    markDirty();
    return true;
}

juce::var PersistentStatus::take (const juce::Identifier& key)
{
    const auto value = properties->getProperty (key);

    // Taking an absent key returns void and changes nothing, so no save is triggered.
    if (properties->hasProperty (key))
    {
        properties->removeProperty (key);
        markDirty();
    }

    return value;
}

void PersistentStatus::markDirty()
{
    dirty = true;
    triggerAsyncUpdate();
}

void PersistentStatus::handleAsyncUpdate()
{
    saveIfNeeded();
}

void PersistentStatus::saveIfNeeded()
{
    // dirty stays set when the write fails, so the next change or the destructor tries again. The
    // JSON is written on one line with up to 15 decimal places.
    if (dirty && CryptoFile::getInstance()->writeText (file, juce::JSON::toString (juce::var (properties.get()), true, 15)).wasOk())
        dirty = false;
}
} // namespace common
