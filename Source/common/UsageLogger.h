#pragma once

#include <juce_core/juce_core.h>

namespace common
{
/** What the application is used for, as small records in an enciphered file
    of the log folder, uploaded at the next start when a log service and its
    credentials are configured (otherwise they stay on disk).

    Every entry point is safe to call at any time from the message thread:
    counters count only between appDidInitialize() and appWillShutdown(), and
    actions are dropped while no session is open. No failure reaches the user. */
class UsageLogger
{
public:
    static void appDidInitialize();
    static void appWillShutdown (int bankCollectionSize, const juce::String& guiLangId);

    static void countSlotBpmCalc();
    static void countSlotAdjustLength();
    static void countMenuExport();
    static void countMenuImport();
    static void countMenuBackup();
    static void countMenuRestore();

    static void actionExportGeneralBank (int bankCount, int favouriteNumber);
    static void actionExportEachBank (int bankNumber, double seconds, int slotCount);
    static void actionExportEachSlot (int bankNumber, int slotNumber, bool loop, double wholeSeconds, double gainDb, double bpm, double beatLength);
    static void actionAssignedAudio (bool factorySample, const juce::String& extension, int bitRate, double sampleRate, int bitsPerSample);

    /** Where records go and whether they are uploaded. The defaults come from
        the build configuration; tests point them elsewhere. credentials are
        "user:password" in the clear. */
    static void setLogService (const juce::String& address, const juce::String& credentials);

    /** For tests: what the end of the process would do (write "$shutdown"),
        then forget everything as if the process had ended. */
    static void simulateProcessEndForTesting();

    /** The configured credentials deciphered from the build configuration;
        empty when none are configured or they do not decipher. */
    static juce::String getConfiguredCredentials();

    /** The "$session" file is cut back to three quarters of this at start-up
        when it has grown past it, dropping the oldest records. */
    static constexpr juce::int64 maxSessionBytes = 1024 * 1024;

    UsageLogger() = delete;
};
} // namespace common
