#pragma once

#include <juce_events/juce_events.h>

namespace common
{
/** The thread rules of the architecture note, checked where the code relies on
    them. ZENTO_ASSERT_MESSAGE_THREAD reports a call made off the message
    thread like any assertion in a debug build; a test build installs a
    handler, so the test whose code broke a rule fails instead of only
    printing a line. Release builds check nothing. */
class ThreadRules
{
public:
    using ViolationHandler = void (*) (const char* file, int line);

    /** Installs the handler called for every broken rule (null: none); returns the previous one. */
    static ViolationHandler setViolationHandler (ViolationHandler handler) noexcept;

    /** Logs the broken rule as an assertion and calls the handler, from the thread that broke it. */
    static void reportViolation (const char* file, int line) noexcept;

    ThreadRules() = delete;
};
} // namespace common

#if JUCE_DEBUG
#define ZENTO_ASSERT_MESSAGE_THREAD                                    \
    do                                                                 \
    {                                                                  \
        if (! juce::MessageManager::existsAndIsCurrentThread())        \
            common::ThreadRules::reportViolation (__FILE__, __LINE__); \
    } while (false)
#else
#define ZENTO_ASSERT_MESSAGE_THREAD \
    do                              \
    {                               \
    } while (false)
#endif
