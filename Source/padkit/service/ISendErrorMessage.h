#pragma once

#include "padkit/service/ErrorCode.h"
#include "padkit/ui/MessageType.h"

#include <juce_core/juce_core.h>

namespace padkit::service
{
/** Receives the error codes that operations report, with the name of the
    file they concern where there is one (empty otherwise). */
class ISendErrorMessage
{
public:
    virtual ~ISendErrorMessage() = default;
    /** subject names what the error concerns (a file, the banks over a
        limit); empty where it needs no more than the code's message. */
    virtual void sendErrorMessage (ErrorCode code, padkit::ui::MessageType type, const juce::String& subject) = 0;
};
} // namespace padkit::service
