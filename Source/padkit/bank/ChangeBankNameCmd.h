#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::bank
{
class ChangeBankNameCmd : public padkit::IPadkitCommand
{
public:
    explicit ChangeBankNameCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bankIdxIn, const juce::String& nameIn)
        : mediator (mediatorIn), bankIdx (bankIdxIn), name (nameIn)
    {
    }

    void execute() override { mediator.changeBankName (bankIdx, name); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int bankIdx;
    const juce::String name;

    JUCE_DECLARE_NON_COPYABLE (ChangeBankNameCmd)
};
} // namespace padkit::bank
