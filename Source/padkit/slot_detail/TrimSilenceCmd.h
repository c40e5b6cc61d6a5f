#pragma once

#include "padkit/MediatorCommand.h"

namespace padkit::slot_detail
{
/** Moves a slot's markers to its audible part. */
class TrimSilenceCmd : public padkit::MediatorCommand<&padkit::service::IPadkitDataMediator::trimSilence, int, float>
{
public:
    using MediatorCommand::MediatorCommand;
};
} // namespace padkit::slot_detail
