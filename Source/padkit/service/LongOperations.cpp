#include "padkit/service/LongOperations.h"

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

    sender.setCode (MessageResolver::errorCodeForDataSetFailure (result.getErrorMessage()));
    return false;
}

void LongOperations::postUpdateViewModels (bool withCollection)
{
    juce::WeakReference<ServiceContext> weakThis (this);
    juce::MessageManager::callAsync ([weakThis, withCollection]
                                     {
        if (auto* self = weakThis.get())
            self->updateViewModels (withCollection); });
}

bool LongOperations::backupDataSet (const juce::File& zipFile, juce::ThreadWithProgressWindow* window)
{
    ScopedErrorSender sender (*this);
    return dataSet != nullptr && reportDataSetResult (dataSet->saveToProjectPackage (zipFile, window), sender);
}

bool LongOperations::restoreDataSet (const juce::File& zipFile, juce::ThreadWithProgressWindow* window)
{
    ScopedErrorSender sender (*this);

    if (dataSet == nullptr || ! reportDataSetResult (dataSet->restoreFromProjectPackage (zipFile, window), sender))
        return false;

    postUpdateViewModels (true);
    return true;
}

bool LongOperations::importBanks (const juce::File& driveRoot, juce::ThreadWithProgressWindow* window)
{
    padkit::dataset::WindowTaskProgress progress (window);
    return importBanks (driveRoot, progress);
}

bool LongOperations::importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress)
{
    ScopedErrorSender sender (*this);

    if (dataSet == nullptr || ! reportDataSetResult (dataSet->ImportFromDevice (driveRoot, progress), sender))
        return false;

    postUpdateViewModels (false);
    return true;
}

bool LongOperations::exportBanks (const juce::File& driveRoot, juce::ThreadWithProgressWindow* window)
{
    padkit::dataset::WindowTaskProgress progress (window);
    return exportBanks (driveRoot, progress);
}

bool LongOperations::exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress)
{
    ScopedErrorSender sender (*this);

    if (dataSet == nullptr || model == nullptr)
        return false;

    for (auto* bank : model->getBankList())
    {
        if (getBankTimeSec (bank) > DeviceLimits::maxBankTimeSec)
        {
            sender.setCode (ErrorCode::BankTooLong);
            return false;
        }
    }

    return reportDataSetResult (dataSet->exportToDevice (driveRoot, progress), sender);
}
} // namespace padkit::service
