/*
 * Routes diagnostic lines through one atomic function pointer that print and printf load on each
 * call and setSink swaps. A null sink drops every line, and printf then skips its formatting work
 * as well.
 */
#include "common/reader/FileReader/ReaderDiagnostics.h"

#include <cstdarg>
#include <cstdio>

namespace sndxfrm
{
std::atomic<ReaderDiagnostics::Sink> ReaderDiagnostics::sink{ &ReaderDiagnostics::toStandardOutput };

void ReaderDiagnostics::print (const char* line)
{
    // The sink is loaded once, so a concurrent setSink cannot change it between the null check and
    // the call.
    if (const auto current = sink.load (std::memory_order_acquire); current != nullptr && line != nullptr)
        current (line);
}

void ReaderDiagnostics::printf (const char* format, ...)
{
    // No formatting for lines nobody reads: a damaged file can make a reader
    // complain often.
    if (sink.load (std::memory_order_acquire) == nullptr)
        return;

    // vsnprintf cuts lines longer than 1023 characters and always terminates the buffer.
    char line[1024];
    va_list args;
    va_start (args, format);
    std::vsnprintf (line, sizeof (line), format, args);
    va_end (args);
    print (line);
}

ReaderDiagnostics::Sink ReaderDiagnostics::setSink (Sink newSink) noexcept
{
    return sink.exchange (newSink, std::memory_order_acq_rel);
}

void ReaderDiagnostics::toStandardOutput (const char* line)
{
    std::printf ("%s\n", line);
    std::fflush (stdout);
}

void ReaderDiagnostics::toStandardError (const char* line)
{
    std::fprintf (stderr, "%s\n", line);
    std::fflush (stderr);
}
} // namespace sndxfrm
