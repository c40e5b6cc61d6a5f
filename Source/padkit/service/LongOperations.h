#pragma once

#include "padkit/service/ServiceContext.h"

namespace padkit::service
{
/** Backup, restore, import and export of the data set. They run on the
    command thread behind a progress window (or on the command-line tool's
    main thread); they touch the view models only through a call posted to
    the message thread. One part of PadkitService. */
class LongOperations : public virtual ServiceContext
{
public:
    LongOperations() = default;

    bool backupDataSet (const juce::File& zipFile, padkit::dataset::TaskProgress* progress);
    bool restoreDataSet (const juce::File& zipFile, padkit::dataset::TaskProgress* progress);
    bool importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress);
    bool importBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress);
    bool exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress* progress);
    bool exportBanks (const juce::File& driveRoot, padkit::dataset::TaskProgress& progress);

private:
    void logExport() const;
    bool reportDataSetResult (const juce::Result& result, ScopedErrorSender& sender);
    void postUpdateViewModels (bool withCollection);

    JUCE_DECLARE_NON_COPYABLE (LongOperations)
};
} // namespace padkit::service
