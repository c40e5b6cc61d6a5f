#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Enters or leaves the BPM calculation mode. */
class ChangeCalcBpmModeCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::changeCalcBpmMode, bool>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot_detail
