/*
 * Holds the violation handler in an atomic so any thread may swap it or report through it. Each
 * report is logged before the handler runs.
 */
#include "common/ThreadRules.h"

#include <atomic>

namespace common
{
namespace
{
    std::atomic<ThreadRules::ViolationHandler> violationHandler{ nullptr };
}

ThreadRules::ViolationHandler ThreadRules::setViolationHandler (ViolationHandler handler) noexcept
{
    return violationHandler.exchange (handler);
}

void ThreadRules::reportViolation (const char* file, int line) noexcept
{
#if JUCE_DEBUG || JUCE_LOG_ASSERTIONS
    juce::logAssertion (file, line);
#endif

    // The handler is loaded once, so a concurrent swap cannot leave it null between the test and
    // the call.
    if (auto handler = violationHandler.load())
        handler (file, line);
}
} // namespace common
