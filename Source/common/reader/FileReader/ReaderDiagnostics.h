#pragma once

#include <atomic>

namespace sndxfrm
{
/** Where the readers' diagnostic lines go ("ERROR : file analyze ...", the MP4
    parser's texts). The application keeps them on standard output, as the
    readers always wrote them; a tool whose standard output carries results
    sends them elsewhere or drops them. Lines may come from any reader thread. */
class ReaderDiagnostics
{
public:
    /** Receives one line, without its newline. */
    using Sink = void (*) (const char* line);

    /** Writes one line to the current sink. */
    static void print (const char* line);

    /** printf-style convenience for the readers' "ERROR : ..." lines. */
    static void printf (const char* format, ...)
#if defined(__GNUC__)
        __attribute__ ((format (printf, 1, 2)))
#endif
        ;

    /** Installs a sink; nullptr drops every line. Returns the previous one. */
    static Sink setSink (Sink newSink) noexcept;

    /** The default sink: the line on standard output, flushed at once so it
        keeps its place among the application's other output. */
    static void toStandardOutput (const char* line);

    /** A sink for tools: the line on standard error. */
    static void toStandardError (const char* line);

private:
    static std::atomic<Sink> sink;
};
} // namespace sndxfrm
