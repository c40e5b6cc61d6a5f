#pragma once

#include "common/UsageLogger.h"
#include "padkit/PadkitMenuCommand.h"

namespace padkit
{
/** Reads the device set back from a drive. */
class ImportCmd : public PadkitMenuCommand<&padkit::service::IPadkitDataMediator::importBanks>
{
public:
    ImportCmd (padkit::service::IPadkitDataMediator& mediatorIn, const juce::File& file, padkit::dataset::TaskProgress* progress)
        : PadkitMenuCommand (mediatorIn, file, progress, "Import failed.", &common::UsageLogger::countMenuImport)
    {
    }
};
} // namespace padkit
