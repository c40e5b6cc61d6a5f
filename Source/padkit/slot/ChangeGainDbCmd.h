#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot
{
class ChangeGainDbCmd : public padkit::IPadkitCommand
{
public:
    explicit ChangeGainDbCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& slotIdxIn, const float& gainDbIn)
        : mediator (mediatorIn), slotIdx (slotIdxIn), gainDb (gainDbIn)
    {
    }

    void execute() override { mediator.changeGainDb (slotIdx, gainDb); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int slotIdx;
    const float gainDb;

    JUCE_DECLARE_NON_COPYABLE (ChangeGainDbCmd)
};
} // namespace padkit::slot
