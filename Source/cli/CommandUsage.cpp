/*
 * Supplies what `--help` shows about a command beyond its one-line usage: a table of argument and
 * option lines keyed by command name, the names of the commands that take --json, and the exit
 * statuses all commands share. The table is built on the first call to details() and kept for the
 * rest of the run. Bank counts, name lengths and gain limits are read from DeviceLimits, so the
 * help text follows those values rather than repeating them.
 */
#include "cli/CommandUsage.h"

#include "padkit/dataset/DeviceLimits.h"

#include <map>

namespace cli
{
namespace
{
    using padkit::dataset::DeviceLimits;

    // Reads "1 to N", where N is DeviceLimits::numBanks; it is reused in every entry that takes a
    // bank.
    const juce::String banks ("1 to " + juce::String (DeviceLimits::numBanks));
    // Most entries pad the argument name to the same column (17 characters here), so the
    // descriptions line up under each other in the help output.
    const juce::String bankSlot ("BANK SLOT        BANK is " + banks + ", SLOT a letter from A");
    const juce::String json ("--json           print one JSON document instead of text (schema in zento8(1))");

    // The map lives in a function-local static, so it is built once, on the first call. A command
    // without an entry simply has no detail lines.
    const std::map<juce::String, juce::StringArray>& details()
    {
        static const std::map<juce::String, juce::StringArray> table{
            { "show", { json } },
            { "info", { "FILE...          one or more audio files of any supported format", json } },
            { "drives", { json, "--system-root DIR  read the proc/, sys/ and dev/ trees below DIR instead of the system's" } },
            { "convert", { "FILE             the audio file to read", "OUT.wav          the WAV to write; it must differ from FILE" } },
            { "decode", { "FILE             the audio file to read", "OUT.wav          the WAV to write; it must differ from FILE" } },
            { "assign", { bankSlot, "FILE             the audio file to convert into the slot" } },
            { "delete", { bankSlot } },
            { "rename", { bankSlot, "NAME             at most " + juce::String (DeviceLimits::maxNameLength) + " characters" } },
            { "trim", { bankSlot, "START END        the played range in seconds" } },
            { "trim-silence", { bankSlot, "--threshold DB    the level, in dBFS, above which audio counts as audible (default -50)" } },
            { "normalize", { bankSlot } },
            { "estimate-bpm", { "FILE             an audio file of any supported format, or", bankSlot + " (its played range)" } },
            { "gain", { bankSlot, "DB               " + juce::String (juce::roundToInt (DeviceLimits::minGainDb)) + " to +" + juce::String (juce::roundToInt (DeviceLimits::maxGainDb)) } },
            { "loop", { bankSlot, "on|off           loop playback, or play once" } },
            { "bpm", { bankSlot, "BPM              the tempo, with up to two decimals" } },
            { "favorite", { "BANK             " + banks } },
            { "save-bank", { "BANK             " + banks, "NAME             the name in the collection (default: the bank's own)" } },
            { "load-bank", { "INDEX            the collection entry, 1-based, as 'zento8 show' lists them", "BANK             " + banks } },
            { "swap-banks", { "A B              two banks, " + banks } },
            { "export", { "DRIVE            the folder the drive is mounted at (see 'zento8 drives')" } },
            { "import", { "DRIVE            the folder the drive is mounted at (see 'zento8 drives')" } },
            { "backup", { "ZIP              the package to write; it may not lie inside the data folder" } },
            { "restore", { "ZIP              a package written by backup" } },
        };

        return table;
    }
} // namespace

bool CommandUsage::acceptsJson (const juce::String& command)
{
    // Must stay in step with the handlers that read CommandLineTool::wantsJson(); any other
    // command ignores JSON output.
    return command == "show" || command == "info" || command == "drives";
}

juce::StringArray CommandUsage::getDetails (const juce::String& command)
{
    // An unknown command name, or a command without an entry, gives an empty array rather than an
    // error.
    const auto found = details().find (command);
    return found != details().end() ? found->second : juce::StringArray();
}

juce::StringArray CommandUsage::getExitStatuses()
{
    // Each code matches a constant in CommandUsage. 130 follows the shell convention of 128 plus
    // the signal number of SIGINT (2).
    return { "0    success",
             "1    failure (the reason is on standard error)",
             "2    wrong usage: unknown command, missing or invalid argument",
             "3    done, with a warning (backup of a data set with a file kept aside as unreadable)",
             "130  interrupted with Ctrl+C; nothing was changed" };
}
} // namespace cli
