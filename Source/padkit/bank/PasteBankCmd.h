#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::bank
{
class PasteBankCmd : public padkit::IPadkitCommand
{
public:
    explicit PasteBankCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bankIdxIn, const juce::String& nameIn)
        : mediator (mediatorIn), bankIdx (bankIdxIn), name (nameIn)
    {
    }

    void execute() override { mediator.pasteBank (bankIdx, name); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int bankIdx;
    const juce::String name;

    JUCE_DECLARE_NON_COPYABLE (PasteBankCmd)
};
} // namespace padkit::bank
