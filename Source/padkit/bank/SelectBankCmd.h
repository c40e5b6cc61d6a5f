#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::bank
{
class SelectBankCmd : public padkit::IPadkitCommand
{
public:
    explicit SelectBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bankIdxIn)
        : mediator (mediatorIn), bankIdx (bankIdxIn)
    {
    }

    void execute() override { mediator.selectBank (bankIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int bankIdx;

    JUCE_DECLARE_NON_COPYABLE (SelectBankCmd)
};
} // namespace padkit::bank
