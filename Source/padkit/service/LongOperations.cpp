/*
 * Runs the backup, restore, import and export of the data set. Each juce::Result is turned into an
 * error code on a ScopedErrorSender. After a successful restore or import, a view-model refresh is
 * posted to the message thread. Export checks the bank times before it writes anything. Only a
 * successful export gathers usage records, which reach the message thread in one posted call. A
 * null progress is replaced by a local SilentTaskProgress, which lives for the whole synchronous
 * call.
 */
#include "padkit/service/LongOperations.h"

#include "common/UsageLogger.h"
#include "padkit/dataset/DataSetErrors.h"
#include "padkit/service/BankTime.h"
#include "padkit/service/MessageResolver.h"
#include "padkit/service/ScopedErrorSender.h"

namespace padkit::service
{
using padkit::dataset::DeviceLimits;

bool LongOperations::reportDataSetResult (const juce::Result& result, ScopedErrorSender& sender)
{
    if (result.wasOk())
        return true;

    // The file that read back differently, or could not be written, is
    // named with the message.
    if (const auto file = padkit::dataset::getVerifyFailureFile (result.getErrorMessage()); file.isNotEmpty())
        sender.setCode (ErrorCode::VerifyFailed, file);
    else if (const auto unwritten = padkit::dataset::getCopyFailureFile (result.getErrorMessage()); unwritten.isNotEmpty())
        sender.setCode (ErrorCode::CopyFailed, unwritten);
    else
        sender.setCode (MessageResolver::errorCodeForDataSetFailure (result.getErrorMessage()));

    // Every failure returns false, including a cancellation.
    return false;
}

void LongOperations::postUpdateViewModels (bool withCollection)
{
    // The weak reference makes the posted call do nothing if the service is destroyed before the
    // message thread runs it.
    juce::WeakReference<ServiceContext> weakThis (this);
    juce::MessageManager::callAsync ([weakThis, withCollection]
                                     {
        if (auto* self = weakThis.get())
            self->updateViewModels (withCollection); });
}

bool LongOperations::backupDataSet (const juce::File& zipFile, padkit::dataset::TaskProgress* progress)
{
    ScopedErrorSender sender (*this);
    return dataSet != nullptr && reportDataSetResult (dataSet->saveToProjectPackage (zipFile, progress), sender);
}

bool LongOperations::restoreDataSet (const juce::File& zipFile, padkit::dataset::TaskProgress* progress)
{
    ScopedErrorSender sender (*this);

    if (dataSet == nullptr || ! reportDataSetResult (dataSet->restoreFromProjectPackage (zipFile, progress), sender))
        return false;

    // A restore refreshes the collection views as well, while an import passes false.
    postUpdateViewModels (true);
    return true;
}

bool LongOperations::importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress)
{
    padkit::dataset::SilentTaskProgress silent;
    return importBanks (driveRoot, progress != nullptr ? *progress : silent);
}

bool LongOperations::importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress)
{
    ScopedErrorSender sender (*this);

    if (dataSet == nullptr || ! reportDataSetResult (dataSet->ImportFromDevice (driveRoot, progress), sender))
        return false;

    postUpdateViewModels (false);
    return true;
}

bool LongOperations::exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress)
{
    padkit::dataset::SilentTaskProgress silent;
    return exportBanks (driveRoot, progress != nullptr ? *progress : silent);
}

bool LongOperations::exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress)
{
    ScopedErrorSender sender (*this);

    if (dataSet == nullptr || model == nullptr)
        return false;

    // Bank times are checked before anything reaches the drive, so an over-long bank leaves the
    // drive untouched.
    if (! checkBankTimes (sender))
        return false;

    if (! reportDataSetResult (dataSet->exportToDevice (driveRoot, progress), sender))
        return false;

    // Usage is logged only after the export reported success.
    logExport();
    return true;
}

void LongOperations::logExport() const
{
    // Read here, where the export read the same model; recorded on the
    // message thread, where every usage record is written.
    std::vector<std::function<void()>> events;
    int banksWithAudio = 0;

    for (int b = 0; b < model->getBankList().size(); ++b)
    {
        auto* bank = model->getBankList().getUnchecked (b);
        double seconds = 0.0;
        int slots = 0;

        for (int s = 0; s < bank->getSlotList().size(); ++s)
        {
            auto* slot = bank->getSlotList().getUnchecked (s);
            const auto& props = slot->getAudioFileProps();
            // A slot with no samples or no sample rate is skipped and is not counted.
            if (props.lengthInSamples <= 0 || props.sampleRate <= 0.0)
                continue;

            seconds += slot->getTimeLengthSec();
            ++slots;
            // The length of the whole file, not the played range: 96000 samples at 48000 Hz give
            // 2.0 s.
            const auto whole = (double) props.lengthInSamples / props.sampleRate;
            const auto loop = slot->isLoop();
            const auto gain = (double) slot->getGainDb();
            // The tempo is stored times 100, so 12000 becomes 120.0.
            const auto bpm = slot->getBpmX100() / 100.0;
            const auto beats = (double) slot->getBeatLength();
            // Every value is captured by copy, so the posted call never reads the model. b + 1 and
            // s + 1 number banks and slots from 1.
            events.push_back ([=]
                              { common::UsageLogger::actionExportEachSlot (b + 1, s + 1, loop, whole, gain, bpm, beats); });
        }

        // A bank with no audio gets no record and does not count towards banksWithAudio.
        if (slots == 0)
            continue;

        ++banksWithAudio;
        events.push_back ([b, seconds, slots]
                          { common::UsageLogger::actionExportEachBank (b + 1, seconds, slots); });
    }

    events.push_back ([banksWithAudio, favourite = model->getFavoriteIndex() + 1]
                      { common::UsageLogger::actionExportGeneralBank (banksWithAudio, favourite); });

    // Events run in the order they were pushed: each bank's slots, then that bank, then the
    // summary.
    juce::MessageManager::callAsync ([events = std::move (events)]
                                     {
        for (const auto& e : events)
            e(); });
}
} // namespace padkit::service
