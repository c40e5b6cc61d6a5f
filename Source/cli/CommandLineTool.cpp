/*
 * Runs the zento8 command-line tool. Commands add themselves to a shared, name-ordered registry
 * through CommandRegistrar objects. run converts argv and consumes the leading global options. It
 * then answers help and version itself, or passes the rest of the arguments to the named command's
 * handler and returns that handler's exit status. The help printers take usage lines from the
 * registry, and details and exit statuses from CommandUsage.
 */
#include "cli/CommandLineTool.h"

#include "cli/ArgumentNames.h"
#include "cli/CommandUsage.h"

#include "common/AppConstants.h"
#include "common/reader/FileReader/ReaderDiagnostics.h"

#include <iostream>

namespace cli
{
std::map<juce::String, CommandLineTool::Command>& CommandLineTool::registry()
{
    // A function-local static: registrars constructed during static initialisation in other files
    // find the map already built, whatever the order.
    static std::map<juce::String, Command> commands;
    return commands;
}

CommandRegistrar::CommandRegistrar (const juce::String& name, const juce::String& usage, const juce::String& description, CommandLineTool::Handler handler)
{
    // A second registration under the same name replaces the first.
    CommandLineTool::registry()[name] = { usage, description, std::move (handler) };
}

void CommandLineTool::printHelp()
{
    std::cout << "Usage: zento8 " << CommandUsage::globalOptions << " COMMAND [ARGS...]\n"
              << "       zento8 COMMAND --help\n"
              << "       zento8 --version\n\n"
              << "Commands:\n";

    // The map's order lists commands alphabetically.
    for (const auto& [name, command] : registry())
        std::cout << "  " << command.usage.paddedRight (' ', 34) << "  " << command.description << "\n";

    std::cout << "\nOptions:\n";
    std::cout << "  " << juce::String ("--data-dir DIR").paddedRight (' ', 34) << "  work on the data set in DIR instead of the user's\n";
    std::cout << "  " << juce::String ("--verbose").paddedRight (' ', 34) << "  also show the readers' diagnostic lines\n";
    std::cout << "  " << juce::String ("--json").paddedRight (' ', 34) << "  show, info and drives: print one JSON document\n";
    std::cout << "  " << juce::String ("--version").paddedRight (' ', 34) << "  print the version\n";
    std::cout << "  " << juce::String ("--help").paddedRight (' ', 34) << "  show this help\n";
    printExitStatuses();
    std::cout << "\nResults go to standard output; errors and progress to standard error. See zento8(1).\n";
}

void CommandLineTool::printExitStatuses()
{
    std::cout << "\nExit status:\n";

    for (const auto& line : CommandUsage::getExitStatuses())
        std::cout << "  " << line << "\n";
}

void CommandLineTool::printCommandHelp (const juce::String& name, const Command& command)
{
    std::cout << "Usage: zento8 " << CommandUsage::globalOptions << " " << command.usage
              << (CommandUsage::acceptsJson (name) ? " [--json]" : "") << "\n\n"
              << command.description << "\n";

    if (const auto details = CommandUsage::getDetails (name); ! details.isEmpty())
    {
        std::cout << "\nArguments and options:\n";

        for (const auto& line : details)
            std::cout << "  " << line << "\n";
    }

    printExitStatuses();
}

void CommandLineTool::printVersion()
{
    std::cout << "zento8 (" << common::AppConstants::getAppName() << ") " << common::AppConstants::getAppVersion() << "\n";
}

int CommandLineTool::run (int argc, char* argv[]) const
{
    juce::StringArray args;
    // Lives until run returns, so the links it makes stay valid while the handler runs and are
    // removed afterwards.
    ArgumentNames names;

    for (int i = 1; i < argc; ++i)
        args.add (names.convert (argv[i]));

    for (;;)
    {
        // Global options are taken only before the command name, in any order and repeated; for
        // example, "--verbose --data-dir d show" consumes three arguments.
        if (args.size() >= 2 && args[0] == "--data-dir")
        {
            common::AppConstants::overrideProjectDir (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));
            args.removeRange (0, 2);
        }
        else if (! args.isEmpty() && (args[0] == "--verbose" || args[0] == "-v"))
        {
            verbose = true;
            args.remove (0);
        }
        else
        {
            break;
        }
    }

    // Standard output carries results only: the readers' diagnostic lines go
    // to standard error with --verbose and nowhere otherwise, since every
    // failure gets one sentence of its own.
    sndxfrm::ReaderDiagnostics::setSink (verbose ? &sndxfrm::ReaderDiagnostics::toStandardError : nullptr);

    // "zento8 help COMMAND" is "zento8 COMMAND --help".
    if (args.size() == 2 && args[0] == "help" && registry().count (args[1]) != 0)
        args = { args[1], "--help" };

    // "help" with an unknown command name or with extra arguments also ends here, printing the
    // general help.
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help")
    {
        printHelp();
        // A bare "zento8" prints the help but reports a usage error; an explicit request for help
        // succeeds.
        return args.isEmpty() ? CommandUsage::usageError : CommandUsage::success;
    }

    if (args[0] == "--version")
    {
        printVersion();
        return CommandUsage::success;
    }

    const auto& commands = registry();
    // Names are matched exactly, including case.
    const auto found = commands.find (args[0]);

    if (found == commands.end())
    {
        std::cerr << "zento8: unknown command '" << args[0] << "'; see 'zento8 --help'\n";
        return CommandUsage::usageError;
    }

    const auto name = args[0];
    args.remove (0);

    // Only as the first argument: a later "--help" may be a slot's new name.
    if (args[0] == "--help" || args[0] == "-h")
    {
        // The command's own help does not run the handler.
        printCommandHelp (name, found->second);
        return CommandUsage::success;
    }

    if (CommandUsage::acceptsJson (name))
    {
        // removeString drops every "--json", wherever it appears. For commands that do not accept
        // it, the option is left in place and reaches the handler.
        jsonOutput = args.contains ("--json");
        args.removeString ("--json");
    }

    // The handler gets the arguments without the command name and the global options, and its
    // return value becomes the exit status.
    return found->second.handler (args);
}
} // namespace cli
