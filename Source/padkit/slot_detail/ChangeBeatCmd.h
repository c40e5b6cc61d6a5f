#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Sets the beat count of the selected slot. */
class ChangeBeatCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::changeBeat, int, bool>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot_detail
