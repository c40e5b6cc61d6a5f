#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot_detail
{
class ChangeSlotTimeRangeCmd : public padkit::IPadkitCommand
{
public:
    explicit ChangeSlotTimeRangeCmd (padkit::service::IPadkitDataMediator& mediatorIn, const double& startSecondsIn, const double& endSecondsIn)
        : mediator (mediatorIn), startSeconds (startSecondsIn), endSeconds (endSecondsIn)
    {
    }

    void execute() override { mediator.changeSlotTimeRange (startSeconds, endSeconds); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const double startSeconds;
    const double endSeconds;

    JUCE_DECLARE_NON_COPYABLE (ChangeSlotTimeRangeCmd)
};
} // namespace padkit::slot_detail
