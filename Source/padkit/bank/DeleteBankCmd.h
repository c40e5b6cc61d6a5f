#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::bank
{
class DeleteBankCmd : public padkit::IPadkitCommand
{
public:
    explicit DeleteBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bankIdxIn)
        : mediator (mediatorIn), bankIdx (bankIdxIn)
    {
    }

    void execute() override { mediator.deleteBank (bankIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int bankIdx;

    JUCE_DECLARE_NON_COPYABLE (DeleteBankCmd)
};
} // namespace padkit::bank
