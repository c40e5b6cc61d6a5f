#include "common/FileManagerReveal.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace common
{
juce::Array<juce::StringArray> FileManagerReveal::commandsFor (const juce::File& target)
{
    const auto uri = juce::URL (target).toString (false);
    juce::Array<juce::StringArray> commands;

    if (! target.isDirectory())
    {
        commands.add ({ "gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1", "--object-path", "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems", "['" + uri.replace ("'", "%27") + "']", "''" });
        commands.add ({ "xdg-open", juce::URL (target.getParentDirectory()).toString (false) });
    }
    else
    {
        commands.add ({ "xdg-open", uri });
    }

    return commands;
}

bool FileManagerReveal::startDetached (const juce::StringArray& arguments)
{
    if (arguments.isEmpty())
        return false;

    std::vector<std::string> storage;
    for (const auto& argument : arguments)
        storage.push_back (argument.toStdString());

    std::vector<char*> argv;
    for (auto& s : storage)
        argv.push_back (s.data());
    argv.push_back (nullptr);

    pid_t pid = 0;
    if (posix_spawnp (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;

    // Reaped on a thread of its own: the window never waits for the program.
    std::thread ([pid]
                 {
                     int status = 0;
                     waitpid (pid, &status, 0); })
        .detach();
    return true;
}

bool FileManagerReveal::reveal (const juce::File& target)
{
    const auto commands = commandsFor (target);

    if (commands.size() == 1)
        return startDetached (commands[0]);

    // The D-Bus call succeeds only where a file manager answers; its exit
    // status decides whether the folder is opened instead. It runs off the
    // message thread, as a busy session bus may take a while.
    std::thread ([commands]
                 {
                     juce::ChildProcess probe;
                     if (probe.start (commands[0], 0) && probe.waitForProcessToFinish (3000) && probe.getExitCode() == 0)
                         return;

                     startDetached (commands[1]); })
        .detach();
    return true;
}
} // namespace common
