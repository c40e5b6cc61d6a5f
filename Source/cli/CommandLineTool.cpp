#include "cli/CommandLineTool.h"

#include "cli/ArgumentNames.h"

#include "common/AppConstants.h"
#include "common/reader/FileReader/ReaderDiagnostics.h"

#include <iostream>

namespace cli
{
std::map<juce::String, CommandLineTool::Command>& CommandLineTool::registry()
{
    static std::map<juce::String, Command> commands;
    return commands;
}

CommandRegistrar::CommandRegistrar (const juce::String& name, const juce::String& usage, const juce::String& description, CommandLineTool::Handler handler)
{
    CommandLineTool::registry()[name] = { usage, description, std::move (handler) };
}

void CommandLineTool::printHelp()
{
    std::cout << "Usage: zento8 [--data-dir DIR] [--verbose] COMMAND [ARGS...]\n\n"
              << "Commands:\n";

    for (const auto& [name, command] : registry())
        std::cout << "  " << command.usage.paddedRight (' ', 34) << "  " << command.description << "\n";

    std::cout << "  " << juce::String ("--verbose").paddedRight (' ', 34) << "  also show the readers' diagnostic lines\n";
    std::cout << "  " << juce::String ("--help").paddedRight (' ', 34) << "  show this help\n";
}

int CommandLineTool::run (int argc, char* argv[]) const
{
    juce::StringArray args;
    ArgumentNames names;

    for (int i = 1; i < argc; ++i)
        args.add (names.convert (argv[i]));

    for (;;)
    {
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

    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help")
    {
        printHelp();
        return args.isEmpty() ? 2 : 0;
    }

    const auto& commands = registry();
    const auto found = commands.find (args[0]);

    if (found == commands.end())
    {
        std::cerr << "zento8: unknown command '" << args[0] << "'; see 'zento8 --help'\n";
        return 2;
    }

    args.remove (0);
    return found->second.handler (args);
}
} // namespace cli
