#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Sets a slot's gain so that its trimmed range peaks at full scale. */
class NormalizeGainCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::normalizeGain, int>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot_detail
