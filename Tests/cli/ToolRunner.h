#pragma once

#include "support/TestHelpers.h"

#include <sys/wait.h>

namespace test
{
struct ToolRun
{
    int status = -1;
    juce::String out, err;
};

/** Runs the zento8 tool with the arguments; standard output and error are
    kept apart in files of the given folder. */
inline ToolRun runTool (const juce::File& folder, const juce::StringArray& args)
{
    juce::String command = juce::String (ZENTO_CLI_BINARY).quoted();

    for (const auto& a : args)
        command << " " << a.quoted();

    const auto outFile = folder.getChildFile ("stdout.txt");
    const auto errFile = folder.getChildFile ("stderr.txt");
    command << " >" << outFile.getFullPathName().quoted() << " 2>" << errFile.getFullPathName().quoted() << " </dev/null";

    ToolRun run;
    const auto raw = std::system (command.toRawUTF8());
    run.status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
    run.out = outFile.loadFileAsString();
    run.err = errFile.loadFileAsString();
    return run;
}
} // namespace test
