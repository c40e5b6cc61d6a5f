/*
 * Installs SIGINT and SIGTERM handlers that only set an atomic flag, and restores the previous
 * handlers on destruction. Long operations poll wasInterrupted to stop between steps. The flag is
 * shared by all instances and is cleared whenever one is constructed.
 */
#include "cli/ScopedInterruptHandler.h"

#include <atomic>

namespace cli
{
namespace
{
    std::atomic<bool> interrupted{ false };

    extern "C" void onInterrupt (int)
    {
        interrupted = true;
    }
} // namespace

ScopedInterruptHandler::ScopedInterruptHandler()
{
    interrupted = false;

    struct sigaction action
    {
    };
    action.sa_handler = onInterrupt;
    sigemptyset (&action.sa_mask);
    sigaction (SIGINT, &action, &previousInt);
    sigaction (SIGTERM, &action, &previousTerm);
}

ScopedInterruptHandler::~ScopedInterruptHandler()
{
    sigaction (SIGINT, &previousInt, nullptr);
    sigaction (SIGTERM, &previousTerm, nullptr);
}

bool ScopedInterruptHandler::wasInterrupted() noexcept
{
    return interrupted;
}
} // namespace cli
