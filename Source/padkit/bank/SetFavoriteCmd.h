#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::bank
{
class SetFavoriteCmd : public padkit::IPadkitCommand
{
public:
    explicit SetFavoriteCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& bankIdxIn)
        : mediator (mediatorIn), bankIdx (bankIdxIn)
    {
    }

    void execute() override { mediator.setFavoriteBank (bankIdx); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int bankIdx;

    JUCE_DECLARE_NON_COPYABLE (SetFavoriteCmd)
};
} // namespace padkit::bank
