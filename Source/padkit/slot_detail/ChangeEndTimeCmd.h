#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot_detail
{
class ChangeEndTimeCmd : public padkit::IPadkitCommand
{
public:
    explicit ChangeEndTimeCmd (padkit::service::IPadkitDataMediator& mediatorIn, const double& secondsIn)
        : mediator (mediatorIn), seconds (secondsIn)
    {
    }

    void execute() override { mediator.changeSlotEndTime (seconds); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const double seconds;

    JUCE_DECLARE_NON_COPYABLE (ChangeEndTimeCmd)
};
} // namespace padkit::slot_detail
