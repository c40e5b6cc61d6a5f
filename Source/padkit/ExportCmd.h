/*
 * Binds the mediator's exportBanks operation to one menu action, passing PadkitMenuCommand the
 * export failure text and the export usage counter.
 */
#pragma once

#include "common/UsageLogger.h"
#include "padkit/PadkitMenuCommand.h"

namespace padkit
{
/** Writes the device set to a drive. */
class ExportCmd : public PadkitMenuCommand<&padkit::service::IPadkitDataMediator::exportBanks>
{
public:
    // Receives the drive root that LongCommandFactory was given.
    ExportCmd (padkit::service::IPadkitDataMediator& mediatorIn, const juce::File& file, padkit::dataset::TaskProgress* progress)
        : PadkitMenuCommand (mediatorIn, file, progress, "Export failed.", &common::UsageLogger::countMenuExport)
    {
    }
};
} // namespace padkit
