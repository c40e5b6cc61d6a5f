#pragma once

#include "padkit/service/ISendErrorMessage.h"

#include <juce_core/juce_core.h>

namespace padkit::service
{
/** Reports at most one error code when the operation that holds it ends. */
class ScopedErrorSender
{
public:
    explicit ScopedErrorSender (ISendErrorMessage& targetIn)
        : target (targetIn)
    {
    }

    ~ScopedErrorSender()
    {
        if (code != ErrorCode::None)
            target.sendErrorMessage (code, type, subject);
    }

    /** A later call replaces an earlier one. */
    void setCode (ErrorCode newCode) noexcept
    {
        code = newCode;
        subject.clear();
    }

    /** The code with what it concerns, shown with its message. */
    void setCode (ErrorCode newCode, const juce::String& newSubject)
    {
        code = newCode;
        subject = newSubject;
    }
    ErrorCode getCode() const noexcept { return code; }

private:
    ISendErrorMessage& target;
    ErrorCode code = ErrorCode::None;
    juce::String subject;
    const padkit::ui::MessageType type = padkit::ui::MessageType::Error;

    JUCE_DECLARE_NON_COPYABLE (ScopedErrorSender)
};
} // namespace padkit::service
