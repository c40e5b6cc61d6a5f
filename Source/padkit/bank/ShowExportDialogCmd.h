#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::bank
{
class ShowExportDialogCmd : public padkit::IPadkitCommand
{
public:
    explicit ShowExportDialogCmd (padkit::service::IPadkitDataMediator& mediatorIn)
        : mediator (mediatorIn)
    {
    }

    void execute() override { mediator.showExportDialog(); }

private:
    padkit::service::IPadkitDataMediator& mediator;

    JUCE_DECLARE_NON_COPYABLE (ShowExportDialogCmd)
};
} // namespace padkit::bank
