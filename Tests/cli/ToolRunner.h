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

/** Starts the zento8 tool without a shell, its standard output and error in
    files of the folder and its standard input empty; returns the process id. */
inline pid_t startTool (const juce::File& folder, const juce::StringArray& args)
{
    std::vector<std::string> strings{ ZENTO_CLI_BINARY };

    for (const auto& a : args)
        strings.push_back (a.toStdString());

    std::vector<char*> argv;

    for (auto& s : strings)
        argv.push_back (s.data());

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

/** Waits for a started tool and collects its status and output. */
inline ToolRun finishTool (pid_t pid, const juce::File& folder)
{
    ToolRun run;
    int raw = 0;

    if (pid <= 0 || waitpid (pid, &raw, 0) != pid)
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
