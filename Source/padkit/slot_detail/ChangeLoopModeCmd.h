#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot_detail
{
class ChangeLoopModeCmd : public padkit::IPadkitCommand
{
public:
    explicit ChangeLoopModeCmd (padkit::service::IPadkitDataMediator& mediatorIn, const bool& loopIn)
        : mediator (mediatorIn), loop (loopIn)
    {
    }

    void execute() override { mediator.changeLoopMode (loop); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const bool loop;

    JUCE_DECLARE_NON_COPYABLE (ChangeLoopModeCmd)
};
} // namespace padkit::slot_detail
