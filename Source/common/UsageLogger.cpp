/*
 * Forwards the static UsageLogger entry points to one UsageLoggerImpl, built on first use and
 * destroyed at static teardown. At teardown its destructor writes the shutdown duration. Counters
 * map onto the Counter enum. Actions are shaped into a category, a name, texts and numbers before
 * being handed on.
 */
#include "common/UsageLogger.h"

#include "common/AppInfo.h"
#include "common/CryptoFile.h"
#include "common/UsageLoggerImpl.h"

#include <juce_cryptography/juce_cryptography.h>

namespace common
{
namespace
{
    UsageLoggerImpl& impl()
    {
        // A function-local static: built on the first call, destroyed at process exit. Its
        // destructor then writes "$shutdown".
        static UsageLoggerImpl logger;
        return logger;
    }

    juce::String exportSlotName (int bankNumber, int slotNumber)
    {
        // Bank 2, slot 3 gives "2-3".
        return juce::String::formatted ("%d-%d", bankNumber, slotNumber);
    }
} // namespace

void UsageLogger::appDidInitialize() { impl().appDidInitialize(); }
void UsageLogger::appWillShutdown (int bankCollectionSize, const juce::String& guiLangId) { impl().appWillShutdown (bankCollectionSize, guiLangId); }

void UsageLogger::countSlotBpmCalc() { impl().count (UsageLoggerImpl::bpmCalc); }
void UsageLogger::countSlotAdjustLength() { impl().count (UsageLoggerImpl::adjustLength); }
void UsageLogger::countMenuExport() { impl().count (UsageLoggerImpl::menuExport); }
void UsageLogger::countMenuImport() { impl().count (UsageLoggerImpl::menuImport); }
void UsageLogger::countMenuBackup() { impl().count (UsageLoggerImpl::menuBackup); }
void UsageLogger::countMenuRestore() { impl().count (UsageLoggerImpl::menuRestore); }

void UsageLogger::actionExportGeneralBank (int bankCount, int favouriteNumber)
{
    impl().action ("BANK", "General", {}, { bankCount, favouriteNumber });
}

void UsageLogger::actionExportEachBank (int bankNumber, double seconds, int slotCount)
{
    impl().action ("BANK", "BANK Info", { juce::String (bankNumber) }, { seconds, slotCount });
}

void UsageLogger::actionExportEachSlot (int bankNumber, int slotNumber, bool loop, double wholeSeconds, double gainDb, double bpm, double beatLength)
{
    juce::StringArray texts{ exportSlotName (bankNumber, slotNumber) };
    // Only slots 3 and 4 record a loop mode.
    if (slotNumber == 3 || slotNumber == 4)
        texts.add (loop ? "LOOP" : "1SHOT");
    impl().action ("SLOT", "SLOT Info", texts, { wholeSeconds, gainDb, bpm, beatLength });
}

void UsageLogger::actionAssignedAudio (bool factorySample, const juce::String& extension, int bitRate, double sampleRate, int bitsPerSample)
{
    // ".wav" becomes "WAV". A bit rate of 0 or less is logged as VBR, else 320000 becomes
    // "320kbps". The sample rate goes in kHz, so 44100 becomes 44.1.
    impl().action ("SLOT", "File Info", { factorySample ? "PRESET" : "USER", extension.trimCharactersAtStart (".").toUpperCase(), bitRate <= 0 ? juce::String ("VBR") : juce::String::formatted ("%dkbps", bitRate / 1000) }, { sampleRate * 0.001, bitsPerSample });
}

void UsageLogger::setLogService (const juce::String& address, const juce::String& credentials)
{
    // Setting either value empty stops uploads, since uploadSession needs both.
    impl().serviceAddress = address.trim();
    impl().credentials = credentials;
}

void UsageLogger::simulateProcessEndForTesting()
{
    impl().writeShutdownDuration();
}

juce::String UsageLogger::getConfiguredCredentials()
{
    juce::MemoryBlock block;
    // The credentials are kept hex-encoded and enciphered; the key from the build configuration
    // deciphers them.
    block.loadFromHexString (AppInfo::logServiceCredentials);

    const juce::String key (AppInfo::logCredentialsKey);
    // When deciphering fails, the credentials are empty, which disables uploads.
    if (! CryptoFile::decipher (juce::BlowFish (key.toRawUTF8(), (int) key.getNumBytesAsUTF8()), block))
        return {};

    return block.toString();
}
} // namespace common
