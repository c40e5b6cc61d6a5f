/*
 * Runs the usage log's session lifecycle. At start it creates the status, session and upload
 * workers and completes the previous run's start/quit record with the duration left in
 * "$shutdown". It then trims and uploads the session file and opens a new session with a fresh
 * session id. At shutdown it writes nonzero counters and changed static values, parks the
 * start/quit record in the status store for the next run, and drops the workers. The destructor
 * then records how long the shutdown took.
 */
#include "common/UsageLoggerImpl.h"

#include "common/AppConstants.h"
#include "common/CheckedFileWriter.h"
#include "common/CryptoFile.h"
#include "common/ProcessTimeHelper.h"
#include "common/UsageLogger.h"

namespace common
{
namespace
{
    // The upload callback leaves a session file of this size or larger untouched.
    constexpr juce::int64 maxTrimmedSessionBytes = 10 * 1024 * 1024;

    // Both tables are indexed by Counter and follow its order.
    const char* const counterNames[] = { "BPM Calc", "Adjust Length", "Export", "Import", "Backup", "Restore" };
    const char* const counterCategories[] = { "SLOT", "SLOT", "MENU", "MENU", "MENU", "MENU" };
} // namespace

UsageLoggerImpl::UsageLoggerImpl()
    : serviceAddress (AppConstants::getLogServiceUrl().trim())
    , credentials (UsageLogger::getConfiguredCredentials())
{
}

UsageLoggerImpl::~UsageLoggerImpl()
{
    writeShutdownDuration();
}

void UsageLoggerImpl::appDidInitialize()
{
    // Further calls are ignored until appWillShutdown clears the flag.
    if (initialised)
        return;

    initialised = true;
    // The workers must exist before completeLastLog uses status and accumulator. beginSession then
    // replaces the accumulator with one that carries the client info.
    constructWorkers();
    completeLastLog();
    beginSession();

    const auto created = ProcessTimeHelper::getCreationTime();
    // Seconds from process creation to the end of initialisation; 0 when the creation time is
    // unknown.
    startupSeconds = created > 0.0 ? ProcessTimeHelper::getCurrentTime() - created : 0.0;
}

void UsageLoggerImpl::constructWorkers()
{
    const auto logDir = AppConstants::getLogDir();
    logDir.createDirectory();
    shutdownFile = logDir.getChildFile ("$shutdown");
    status = std::make_unique<PersistentStatus> (logDir.getChildFile ("status"));
    // This accumulator has empty client info. It only names the session file and takes the parked
    // record before beginSession replaces it.
    accumulator = std::make_unique<LogAccumulator> (logDir.getChildFile ("$session"), LogAccumulator::ClientInfo{});
    uploader = std::make_unique<WebUploader>();
}

void UsageLoggerImpl::completeLastLog()
{
    const auto parked = status->take (PersistentStatus::PidActionStartQuitTime);

    // The record is completed only when one was parked and "$shutdown" holds at least one double
    // (8 bytes). That duration becomes value2.
    if (juce::FileInputStream in (shutdownFile); in.openedOk() && in.getTotalLength() >= 8)
    {
        if (auto* record = parked.getDynamicObject())
        {
            record->setProperty ("value2", in.readDouble());
            accumulator->append (parked);
        }
    }

    // Deleted in every case, so a stale duration cannot attach to a later run's record.
    shutdownFile.deleteFile();

    // Without a service (or while uploads fail) nothing ever empties the
    // session file: past its cap the oldest records go, with room to spare so
    // that the file is not rewritten at every start.
    if (accumulator->getSessionFile().getSize() > UsageLogger::maxSessionBytes)
        CryptoFile::getInstance()->dropOldestRecords (accumulator->getSessionFile(), UsageLogger::maxSessionBytes * 3 / 4);

    // consumed is the byte span of the records read, so the upload callback can cut exactly those.
    juce::int64 consumed = 0;
    const auto records = CryptoFile::getInstance()->readRecords (accumulator->getSessionFile(), consumed);
    juce::String block;
    for (const auto& record : records)
        block << record << "\r\n";

    if (block.isNotEmpty())
        uploadSession (block, consumed);
}

void UsageLoggerImpl::uploadSession (const juce::String& block, juce::int64 consumedBytes)
{
    // Without a service and its credentials the records stay on disk.
    if (serviceAddress.isEmpty() || credentials.isEmpty())
        return;

    const auto sessionFile = accumulator->getSessionFile();
    uploader->uploadFileAsync (serviceAddress, credentials, AppConstants::getAppName(), AppConstants::getAppVersion(), block, [sessionFile, consumedBytes] (juce::Result result)
                               {
        // A failed upload keeps every record for the next start.
        if (result.failed() || sessionFile.getSize() >= maxTrimmedSessionBytes)
            return;

        // The records sent are cut from the head; those written since stay.
        juce::MemoryBlock whole;
        if (! sessionFile.loadFileAsData (whole) || (juce::int64) whole.getSize() < consumedBytes)
            return;

        // For a 5000-byte file with 3000 bytes consumed, the last 2000 bytes are written back.
        const auto* rest = static_cast<const char*> (whole.getData()) + consumedBytes;
        CheckedFileWriter::writeFile (sessionFile, rest, whole.getSize() - (size_t) consumedBytes); });
}

void UsageLoggerImpl::beginSession()
{
    auto clientId = status->get (PersistentStatus::PidCid).toString();
    const bool newClient = clientId.isEmpty();

    if (newClient)
    {
        clientId = juce::Uuid().toDashedString();
        status->set (PersistentStatus::PidCid, clientId);
    }

    // Same session file, with a new session id per start and the persistent client id.
    accumulator = std::make_unique<LogAccumulator> (accumulator->getSessionFile(),
                                                    LogAccumulator::ClientInfo{ juce::Uuid().toDashedString(), clientId, userId, AppConstants::getAppName(), AppConstants::getAppVersion() });

    const bool nameChanged = status->set (PersistentStatus::PidOsName, AppConstants::getOsName());
    const bool versionChanged = status->set (PersistentStatus::PidOsVersion, AppConstants::getOsVersion());

    // PC Info is written for a new client, or when set reports the OS name or version as changed.
    if (newClient || nameChanged || versionChanged)
        accumulator->write ("Static", "BASIC", "PC Info", { status->get (PersistentStatus::PidOsName).toString(), status->get (PersistentStatus::PidOsVersion).toString() }, {});
}

void UsageLoggerImpl::appWillShutdown (int bankCollectionSize, const juce::String& guiLangId)
{
    if (! initialised)
        return;

    // The start of the shutdown, measured later by writeShutdownDuration.
    shutdownStart = ProcessTimeHelper::getCurrentTime();

    // Counters still at zero write nothing.
    for (int i = 0; i < numCounters; ++i)
        if (const auto n = counters[(size_t) i].load(); n > 0)
            accumulator->write ("Count", counterCategories[i], counterNames[i], {}, { (int) n });

    if (status->set (PersistentStatus::PidBankCollectionSize, bankCollectionSize))
        accumulator->write ("Static", "BANK", "Number of BANKs", {}, { status->get (PersistentStatus::PidBankCollectionSize) });

    if (status->set (PersistentStatus::PidGuiLangId, guiLangId))
        accumulator->write ("Static", "MENU", "Language", { status->get (PersistentStatus::PidGuiLangId).toString() }, {});

    // This record is completed at the next start, which adds the shutdown duration as value2.
    status->set (PersistentStatus::PidActionStartQuitTime, accumulator->makeRecord ("Action", "BASIC", "Start and Quit time", {}, { startupSeconds }));

    uploader.reset();
    accumulator.reset();
    status.reset();
    initialised = false;
    // Counters are cleared so that a later appDidInitialize starts from zero.
    for (auto& c : counters)
        c = 0;
}

void UsageLoggerImpl::count (Counter counter)
{
    // Counts outside a session are dropped.
    if (initialised)
        ++counters[(size_t) counter];
}

void UsageLoggerImpl::action (const juce::String& category, const juce::String& name, const juce::StringArray& texts, const juce::Array<juce::var>& values)
{
    // Gated on the accumulator, which exists from constructWorkers until appWillShutdown.
    if (accumulator != nullptr)
        accumulator->write ("Action", category, name, texts, values);
}

void UsageLoggerImpl::writeShutdownDuration()
{
    // Writes only after appWillShutdown has set shutdownStart and the file is known. Zeroing it
    // afterwards stops the destructor from writing again after simulateProcessEndForTesting.
    if (shutdownStart <= 0.0 || shutdownFile == juce::File())
        return;

    juce::MemoryOutputStream out;
    out.writeDouble (ProcessTimeHelper::getCurrentTime() - shutdownStart);
    CheckedFileWriter::writeFile (shutdownFile, out.getData(), out.getDataSize());
    shutdownStart = 0.0;
}
} // namespace common
