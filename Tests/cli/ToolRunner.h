#pragma once

#include "support/TestHelpers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace test
{
struct ToolRun
{
    int status = -1;
    juce::String out, err;
};

/** Starts the zento8 tool without a shell, with arguments as raw bytes (not
    necessarily UTF-8), its standard output and error in files of the folder
    and its standard input empty; returns the process id, or -1. */
inline pid_t startToolRaw (const juce::File& folder, std::vector<std::string> args)
{
    args.insert (args.begin(), ZENTO_CLI_BINARY);
    std::vector<char*> argv;

    for (auto& a : args)
        argv.push_back (a.data());

    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 1, folder.getChildFile ("stdout.txt").getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen (&actions, 2, folder.getChildFile ("stderr.txt").getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    pid_t pid = -1;

    if (posix_spawn (&pid, ZENTO_CLI_BINARY, &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;

    posix_spawn_file_actions_destroy (&actions);
    return pid;
}

/** The same with arguments as text. */
inline pid_t startTool (const juce::File& folder, const juce::StringArray& args)
{
    std::vector<std::string> strings;

    for (const auto& a : args)
        strings.push_back (a.toStdString());

    return startToolRaw (folder, std::move (strings));
}

/** Waits for a started tool and collects its status and output. */
inline ToolRun finishTool (pid_t pid, const juce::File& folder)
{
    ToolRun run;
    const auto raw = test::waitForChild (pid);

    if (raw < 0)
        return run;

    run.status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
    run.out = folder.getChildFile ("stdout.txt").loadFileAsString();
    run.err = folder.getChildFile ("stderr.txt").loadFileAsString();
    return run;
}

inline ToolRun runTool (const juce::File& folder, const juce::StringArray& args)
{
    return finishTool (startTool (folder, args), folder);
}
} // namespace test
