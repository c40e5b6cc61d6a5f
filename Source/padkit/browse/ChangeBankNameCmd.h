#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::browse
{
class ChangeBankNameCmd : public padkit::IPadkitCommand
{
public:
    explicit ChangeBankNameCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& collectionIdxIn, const juce::String& nameIn)
        : mediator (mediatorIn), collectionIdx (collectionIdxIn), name (nameIn)
    {
    }

    void execute() override { mediator.changeNameOnCollection (collectionIdx, name); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int collectionIdx;
    const juce::String name;

    JUCE_DECLARE_NON_COPYABLE (ChangeBankNameCmd)
};
} // namespace padkit::browse
