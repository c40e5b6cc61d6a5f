#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>

namespace cli
{
/** The zento8 command-line tool: a thin front end over the same libraries as
    the application. Each command group registers itself from its own file with
    a CommandRegistrar; results go to standard output, errors to standard error. */
class CommandLineTool
{
public:
    using Handler = std::function<int (const juce::StringArray& args)>;

    struct Command
    {
        juce::String usage;
        juce::String description;
        Handler handler;
    };

    int run (int argc, char* argv[]) const;

    static std::map<juce::String, Command>& registry();

    /** True when the tool was started with --verbose: the readers' own
        diagnostic lines are then shown on standard error. */
    static bool isVerbose() noexcept { return verbose; }

    /** True when the command was given --json (show, info and drives): it
        then prints one JSON document through JsonWriter instead of text. */
    static bool wantsJson() noexcept { return jsonOutput; }

private:
    static void printHelp();
    static void printCommandHelp (const juce::String& name, const Command& command);
    static void printExitStatuses();
    static void printVersion();

    static inline bool verbose = false;
    static inline bool jsonOutput = false;
};

/** Adds a command to the tool when its file's static objects are constructed. */
struct CommandRegistrar
{
    CommandRegistrar (const juce::String& name, const juce::String& usage, const juce::String& description, CommandLineTool::Handler handler);
};
} // namespace cli
