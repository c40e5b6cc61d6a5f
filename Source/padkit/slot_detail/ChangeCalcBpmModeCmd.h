#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot_detail
{
class ChangeCalcBpmModeCmd : public padkit::IPadkitCommand
{
public:
    explicit ChangeCalcBpmModeCmd (padkit::service::IPadkitDataMediator& mediatorIn, const bool& onIn)
        : mediator (mediatorIn), on (onIn)
    {
    }

    void execute() override { mediator.changeCalcBpmMode (on); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const bool on;

    JUCE_DECLARE_NON_COPYABLE (ChangeCalcBpmModeCmd)
};
} // namespace padkit::slot_detail
