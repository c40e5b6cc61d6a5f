#pragma once

#include "common/UsageLogger.h"
#include "padkit/PadkitMenuCommand.h"

namespace padkit
{
/** Replaces the whole data set by a package. */
class RestoreCmd : public PadkitMenuCommand<&padkit::service::IPadkitDataMediator::restoreDataSet>
{
public:
    RestoreCmd (padkit::service::IPadkitDataMediator& mediatorIn, const juce::File& file, padkit::dataset::TaskProgress* progress)
        : PadkitMenuCommand (mediatorIn, file, progress, "Restore failed.", &common::UsageLogger::countMenuRestore)
    {
    }
};
} // namespace padkit
