/*
 * Holds the state behind UsageLogger: the service settings, and three workers that exist only
 * between appDidInitialize and appWillShutdown. It also keeps the per-command counters and the
 * times used for the start/quit record.
 */
#pragma once

#include "common/LogAccumulator.h"
#include "common/PersistentStatus.h"
#include "common/WebUploader.h"

#include <array>
#include <atomic>

namespace common
{
/** The usage log's process-wide state behind UsageLogger. */
class UsageLoggerImpl
{
public:
    UsageLoggerImpl();
    ~UsageLoggerImpl();

    // The values index counters and the name tables in the .cpp; numCounters is their count.
    enum Counter
    {
        bpmCalc,
        adjustLength,
        menuExport,
        menuImport,
        menuBackup,
        menuRestore,
        numCounters
    };

    void appDidInitialize();
    void appWillShutdown (int bankCollectionSize, const juce::String& guiLangId);
    void count (Counter counter);
    void action (const juce::String& category, const juce::String& name, const juce::StringArray& texts, const juce::Array<juce::var>& values);

    /** Writes "$shutdown" when a shut-down began; what the process end does. */
    void writeShutdownDuration();

    // Public so that UsageLogger::setLogService can set them; read when an upload starts.
    juce::String serviceAddress, credentials;

private:
    void constructWorkers();
    void completeLastLog();
    void beginSession();
    void endSession();
    void uploadSession (const juce::String& block, juce::int64 consumedBytes);

    juce::File shutdownFile;
    std::unique_ptr<PersistentStatus> status;
    std::unique_ptr<LogAccumulator> accumulator;
    std::unique_ptr<WebUploader> uploader;
    juce::var userId;
    std::array<std::atomic<juce::uint32>, numCounters> counters{}; // the menu commands count on their thread
    double startupSeconds = 0.0;
    // Nonzero only between appWillShutdown and the writing of "$shutdown".
    double shutdownStart = 0.0;
    // Atomic like the counters, because count may run on the menu commands' thread.
    std::atomic<bool> initialised{ false };

    JUCE_DECLARE_NON_COPYABLE (UsageLoggerImpl)
};
} // namespace common
