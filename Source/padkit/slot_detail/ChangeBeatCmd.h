#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::slot_detail
{
class ChangeBeatCmd : public padkit::IPadkitCommand
{
public:
    explicit ChangeBeatCmd (padkit::service::IPadkitDataMediator& mediatorIn, const int& beatX100In, const bool& reportInvalidIn)
        : mediator (mediatorIn), beatX100 (beatX100In), reportInvalid (reportInvalidIn)
    {
    }

    void execute() override { mediator.changeBeat (beatX100, reportInvalid); }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const int beatX100;
    const bool reportInvalid;

    JUCE_DECLARE_NON_COPYABLE (ChangeBeatCmd)
};
} // namespace padkit::slot_detail
