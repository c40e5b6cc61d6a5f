#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot_detail
{
class ChangeStartTimeCmd : public padkit::IPadkitCommand
{
public:
    explicit ChangeStartTimeCmd (padkit::service::IPadkitDataMediator& mediatorIn, const double& secondsIn)
        : mediator (mediatorIn), seconds (secondsIn)
    {
    }

    void execute() override { mediator.changeSlotStartTime (seconds); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const double seconds;

    JUCE_DECLARE_NON_COPYABLE (ChangeStartTimeCmd)
};
} // namespace padkit::slot_detail
