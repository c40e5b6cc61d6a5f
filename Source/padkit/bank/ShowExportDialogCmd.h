#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::bank
{
/** Starts the export from the bank list. */
class ShowExportDialogCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::showExportDialog>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::bank
