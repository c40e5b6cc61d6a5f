#pragma once

#include <csignal>

namespace cli
{
/** While it lives, Ctrl+C (and SIGTERM) ask the running operation to stop at
    its next check instead of killing it half-way. */
class ScopedInterruptHandler
{
public:
    ScopedInterruptHandler();
    ~ScopedInterruptHandler();

    /** Whether an interrupt arrived since the last handler was installed. */
    static bool wasInterrupted() noexcept;

private:
    struct sigaction previousInt
    {
    }, previousTerm{};

    ScopedInterruptHandler (const ScopedInterruptHandler&) = delete;
    ScopedInterruptHandler& operator= (const ScopedInterruptHandler&) = delete;
};
} // namespace cli
