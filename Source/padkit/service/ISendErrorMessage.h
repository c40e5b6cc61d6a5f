#pragma once

#include "padkit/service/ErrorCode.h"
#include "padkit/ui/MessageType.h"

namespace padkit::service
{
/** Receives the error codes that operations report. */
class ISendErrorMessage
{
public:
    virtual ~ISendErrorMessage() = default;
    virtual void sendErrorMessage (ErrorCode code, padkit::ui::MessageType type) = 0;
};
} // namespace padkit::service
