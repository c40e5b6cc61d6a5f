#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::bank
{
class CopyBankCmd : public padkit::IPadkitCommand
{
public:
    explicit CopyBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bankIdxIn)
        : mediator (mediatorIn), bankIdx (bankIdxIn)
    {
    }

    void execute() override { mediator.copyBank (bankIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int bankIdx;

    JUCE_DECLARE_NON_COPYABLE (CopyBankCmd)
};
} // namespace padkit::bank
