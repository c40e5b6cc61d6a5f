#pragma once

#include "padkit/service/ErrorCode.h"
#include "padkit/ui/MessageType.h"

#include <juce_core/juce_core.h>

namespace padkit::service
{
/** Receives the error codes that operations report. */
class ISendErrorMessage
{
public:
    virtual ~ISendErrorMessage() = default;
    virtual void sendErrorMessage (ErrorCode code, padkit::ui::MessageType type) = 0;

    /** A code with what it concerns (such as the banks over a limit), shown
        with the code's message; a receiver that cannot show it reports the
        code alone. */
    virtual void sendErrorMessageAbout (ErrorCode code, padkit::ui::MessageType type, const juce::String& subject)
    {
        juce::ignoreUnused (subject);
        sendErrorMessage (code, type);
    }
};
} // namespace padkit::service
