#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot_detail
{
class ChangeBpmCmd : public padkit::IPadkitCommand
{
public:
    explicit ChangeBpmCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bpmX100In)
        : mediator (mediatorIn), bpmX100 (bpmX100In)
    {
    }

    void execute() override { mediator.changeBpm (bpmX100); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int bpmX100;

    JUCE_DECLARE_NON_COPYABLE (ChangeBpmCmd)
};
} // namespace padkit::slot_detail
