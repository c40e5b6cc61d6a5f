// A process that installs the crash reporter and then faults on purpose, for
// the crash reporter's test: crash-probe <log folder> [segv|abort].

#include "common/crash/CrashReporter.h"

#include <csignal>
#include <cstdint>

int main (int argc, char** argv)
{
    if (argc < 2)
        return 2;

    using common::crash::CrashReporter;
    if (! CrashReporter::install (juce::File (argv[1]), "Probe", "1.2.3.4567"))
        return 3;

    CrashReporter::setAudioDevice ("Test Output", 48000.0, 512);
    CrashReporter::leaveBreadcrumb ("about to fault");

    if (argc > 2 && juce::String (argv[2]) == "abort")
        std::abort();

    // An address in the unmapped first page, computed at run time so that no
    // checker takes it for a plain null pointer.
    auto* nowhere = reinterpret_cast<volatile int*> (static_cast<std::uintptr_t> (argc) * 8);
    *nowhere = 1;
    return 0;
}
