#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot_detail
{
class ChangeGainDbCmd : public padkit::IPadkitCommand
{
public:
    explicit ChangeGainDbCmd (padkit::service::IPadkitDataMediator& mediatorIn, const float& gainDbIn)
        : mediator (mediatorIn), gainDb (gainDbIn)
    {
    }

    void execute() override { mediator.changeGainDb (gainDb); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const float gainDb;

    JUCE_DECLARE_NON_COPYABLE (ChangeGainDbCmd)
};
} // namespace padkit::slot_detail
