#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot_detail
{
class CalcBpmCmd : public padkit::IPadkitCommand
{
public:
    explicit CalcBpmCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& beatX100In)
        : mediator (mediatorIn), beatX100 (beatX100In)
    {
    }

    void execute() override { mediator.calcBpm (beatX100); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int beatX100;

    JUCE_DECLARE_NON_COPYABLE (CalcBpmCmd)
};
} // namespace padkit::slot_detail
