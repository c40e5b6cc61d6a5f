// Editing commands of zento8: each goes through the service with the same
// rules as the application, on the bank and slot it names.

#include "cli/CommandLineTool.h"
#include "cli/EditSession.h"
#include "cli/JsonReports.h"
#include "cli/JsonWriter.h"
#include "common/InputFileCheck.h"
#include "common/PrecomposeNFDToNFCFile.h"
#include "common/analysis/AnalysisSource.h"
#include "common/analysis/AubioLibrary.h"
#include "common/analysis/SilenceTrimmer.h"
#include "common/analysis/TempoEstimator.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/service/BankTime.h"
#include "padkit/service/DropPlanner.h"

#include <iostream>
#include <limits>
#include <map>

namespace cli
{
namespace
{
    using Handler = std::function<int (EditSession&, const juce::StringArray&)>;
    using padkit::dataset::DeviceLimits;

    /** Slots are shown as letters from A. */
    juce::String slotLetter (int slotIdx) { return juce::String::charToString ((juce::juce_wchar) ('A' + slotIdx)); }

    /** The letters of slots first to last, as in "A, B, C or D". */
    juce::String slotLetterList (int first, int last, const juce::String& conjunction)
    {
        // Joins every letter before the last with ", " and adds the conjunction before the last
        // one. Example: first 2, last 3, "and" gives "C and D".
        juce::StringArray letters;

        for (int i = first; i < last; ++i)
            letters.add (slotLetter (i));

        return letters.joinIntoString (", ") + " " + conjunction + " " + slotLetter (last);
    }

    /** "BANK 1-15, SLOT A-D" */
    juce::String bankAndSlotRange()
    {
        // The last slot letter is derived from numSlotsPerBank - 1, so the text follows the slot
        // count.
        return "BANK 1-" + juce::String (DeviceLimits::numBanks) + ", SLOT A-" + slotLetter (DeviceLimits::numSlotsPerBank - 1);
    }

    /** BANK is 1 to the number of banks; returns -1 (after a message) otherwise. */
    int parseBank (const juce::String& text)
    {
        // getIntValue alone would accept "3a" or "-1", so the digit check rejects those. An empty
        // text gives 0, which fails the range. The result is 0-based: "3" becomes 2.
        const auto value = text.getIntValue();

        if (text.containsOnly ("0123456789") && value >= 1 && value <= DeviceLimits::numBanks)
            return value - 1;

        // After this message the callers return 2, a usage error.
        std::cerr << "zento8: BANK must be 1 to " << DeviceLimits::numBanks << ", not '" << text << "'\n";
        return -1;
    }

    /** SLOT is a letter from A; returns -1 (after a message) otherwise. */
    int parseSlot (const juce::String& text)
    {
        // Case-insensitive: "b" and "B" both give 1. Text longer than one character is rejected.
        const auto upper = text.toUpperCase();

        if (upper.length() == 1 && DeviceLimits::isSlotIndex ((int) (upper[0] - 'A')))
            return (int) (upper[0] - 'A');

        std::cerr << "zento8: SLOT must be " << slotLetterList (0, DeviceLimits::numSlotsPerBank - 1, "or") << ", not '" << text << "'\n";
        return -1;
    }

    bool parseNumber (const juce::String& text, double& value)
    {
        // Whitespace around the number is trimmed. The character filter rejects other characters
        // only; the value is whatever getDoubleValue reads, e.g. "1.5e1" gives 15.
        const auto trimmed = text.trim();

        if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.-+eE"))
        {
            std::cerr << "zento8: '" << text << "' is not a number\n";
            return false;
        }

        value = trimmed.getDoubleValue();
        return true;
    }

    /** Runs an editing command with its argument count checked, under the lock. */
    int runEdit (const juce::StringArray& args, int minArgs, int maxArgs, const juce::String& usage, const Handler& handler)
    {
        // The argument count is checked before the session is opened, so a usage error never takes
        // the lock.
        if (args.size() < minArgs || args.size() > maxArgs)
        {
            std::cerr << "usage: zento8 [--data-dir DIR] " << usage << "\n";
            return 2;
        }

        EditSession session;

        if (! session.isReady())
            return 1;

        // The handler's status goes through finish(), and the status finish() returns is what the
        // command returns.
        return session.finish (handler (session, args));
    }

    /** The editing commands by name, for scripts. */
    struct EditCommand
    {
        // The counts exclude the command name itself, both on the command line and in a script
        // line.
        int minArgs = 0, maxArgs = 0;
        juce::String usage;
        Handler handler;
    };

    // A function-local static, so the table exists before any registrar in this file adds to it
    // during static initialisation.
    std::map<juce::String, EditCommand>& editCommands()
    {
        static std::map<juce::String, EditCommand> commands;
        return commands;
    }

    /** An editing command: one session of its own on the command line, or a line of a script. */
    class EditRegistrar
    {
    public:
        // The lambda copies handler in the member initialiser before the body moves handler into
        // the script table. Both therefore hold a working handler: the standalone command runs it
        // in a session of its own through runEdit, and a script line runs it in the script's
        // session.
        EditRegistrar (const juce::String& name, const juce::String& usage, const juce::String& description, int minArgs, int maxArgs, Handler handler)
            : registrar (name, usage, description, [=] (const juce::StringArray& args)
                         { return runEdit (args, minArgs, maxArgs, usage, handler); })
        {
            editCommands()[name] = { minArgs, maxArgs, usage, std::move (handler) };
        }

    private:
        // The command is registered with the tool when this member is constructed, that is, when
        // the EditRegistrar is constructed.
        CommandRegistrar registrar;
    };

    /** Runs one line of a script in the script's session: an editing command, undo or redo. */
    int runScriptLine (EditSession& session, const juce::StringArray& words)
    {
        auto& service = session.getService();
        const auto& name = words[0];

        if (name == "undo" || name == "redo")
        {
            const auto undoing = name == "undo";
            // The step's name is read before undo() or redo(), because afterwards the undo and
            // redo names refer to other steps.
            const auto action = undoing ? service.getUndoName() : service.getRedoName();

            // Extra words after undo or redo are treated as a failure too, and get the same
            // message.
            if (words.size() != 1 || ! (undoing ? service.undo() : service.redo()))
            {
                std::cerr << "zento8: nothing to " << name << "\n";
                return 1;
            }

            std::cout << (undoing ? "undone " : "redone ") << action.quoted() << "\n";
            return 0;
        }

        // Only the editing commands and estimate-bpm are in this table; show, script, backup and
        // the rest count as unknown here.
        const auto found = editCommands().find (name);

        if (found == editCommands().end())
        {
            std::cerr << "zento8: '" << name << "' is not an editing command\n";
            // Returns 2, as for any other usage error.
            return 2;
        }

        const auto& command = found->second;
        juce::StringArray args (words);
        // Drops the command name, so the handler sees the same arguments as it would on the
        // command line.
        args.remove (0);

        if (args.size() < command.minArgs || args.size() > command.maxArgs)
        {
            // Inside a script the usage line is printed without the "zento8 [--data-dir DIR]"
            // prefix.
            std::cerr << "usage: " << command.usage << "\n";
            return 2;
        }

        // Runs in the shared session; finish() is called only once, by runScript.
        return command.handler (session, args);
    }

    /** Runs the lines of a file as one session, so that undo and redo reach
        the edits before them; stops at the first line that fails. */
    int runScript (const juce::File& script)
    {
        if (const auto usable = common::InputFileCheck::checkReadable (script); usable.failed())
        {
            std::cerr << "zento8: " << usable.getErrorMessage() << "\n";
            return 1;
        }

        juce::StringArray lines;
        // addLines splits the text at its line breaks; blank and comment lines are still counted
        // so reported line numbers match the file.
        lines.addLines (script.loadFileAsString());

        // One session for the whole script: the lock is taken once, and undo and redo can reach
        // the edits of earlier lines.
        EditSession session;

        if (! session.isReady())
            return 1;

        for (int i = 0; i < lines.size(); ++i)
        {
            const auto line = lines[i].trim();

            if (line.isEmpty() || line.startsWithChar ('#'))
                continue;

            juce::StringArray words;
            // Tokens are split at spaces and tabs, and double quotes keep a name with spaces
            // together. Example: `rename 1 A "Kick 2"` gives rename, 1, A and "Kick 2"; after
            // unquoting, the last word is Kick 2.
            words.addTokens (line, " \t", "\"");
            // Consecutive separators would leave empty tokens; they are dropped here.
            words.removeEmptyStrings();

            for (auto& word : words)
                word = word.unquoted();

            if (const auto status = runScriptLine (session, words); status != 0)
            {
                // The reported line number is 1-based and counts every line of the file, including
                // comments.
                std::cerr << "zento8: " << script.getFileName() << " line " << (i + 1) << " failed\n";
                // The first failing line ends the script, and its status is handed to finish().
                return session.finish (status);
            }
        }

        return session.finish (0);
    }

    /** Selects the bank, as a click on its row would; slot edits act on it. */
    bool selectBank (EditSession& session, int bank)
    {
        // The service's slot edits act on the selected bank, so every slot command selects its
        // bank first.
        return session.getService().selectBank (bank);
    }

    // Maps the service's yes or no to the exit statuses 0 and 1.
    int result (bool ok) { return ok ? 0 : 1; }

    // Three decimals, e.g. 1.25 gives "1.250 s".
    juce::String formatSeconds (double seconds) { return juce::String (seconds, 3) + " s"; }

    /** "range 0.300 s to 1.250 s" of a slot, as trim and trim-silence print it. */
    juce::String describeRange (const padkit::dataset::PdkSlot& slot)
    {
        // Sample positions are divided by the sample rate, e.g. a start at 13230 at 44100 Hz
        // prints as 0.300 s.
        const auto rate = slot.getAudioFileProps().sampleRate;
        return "range " + formatSeconds ((double) slot.getSampleRange().getStart() / rate) + " to " + formatSeconds ((double) slot.getSampleRange().getEnd() / rate);
    }

    /** The estimate as estimate-bpm prints it: two decimals, or none. */
    int printEstimate (std::optional<double> bpm)
    {
        // Without the library every answer would be "none", which would be a lie.
        if (! bpm && ! common::analysis::TempoEstimator::isAvailable())
        {
            std::cerr << "zento8: " << common::analysis::AubioLibrary::libraryName << " cannot be loaded: no tempo can be estimated\n";
            return 1;
        }

        // Two decimals, e.g. 120 prints as "120.00". With no beat found while the library is
        // available, it prints "none" and still succeeds.
        std::cout << (bpm ? juce::String (*bpm, 2) : juce::String ("none")) << "\n";
        return 0;
    }

    /** The tempo of a file of any readable format, or of a slot's played range. */
    int estimateBpm (EditSession* session, const juce::StringArray& a)
    {
        // One argument means a file, two mean a bank and a slot; the callers have already checked
        // the count.
        if (a.size() == 1)
        {
            // The readers are singletons of the framework: they go with its shutdown.
            std::optional<juce::ScopedJuceInitialiser_GUI> juceInitialiser;

            // Only a standalone call creates the initialiser here; with a session passed in, none
            // is created.
            if (session == nullptr)
                juceInitialiser.emplace();

            const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (a[0]);

            if (const auto usable = common::InputFileCheck::checkReadable (file); usable.failed())
            {
                std::cerr << "zento8: " << usable.getErrorMessage() << "\n";
                return 1;
            }

            // The source is opened only to test that the file decodes; it is compared with nullptr
            // and not kept.
            if (common::analysis::AnalysisSource::open (file) == nullptr)
            {
                std::cerr << "zento8: " << file.getFileName() << " is not an audio file this tool reads\n";
                return 1;
            }

            // A range from 0 to the largest double covers the whole file.
            return printEstimate (common::analysis::TempoEstimator::estimate (file, { 0.0, std::numeric_limits<double>::max() }));
        }

        // With two arguments a slot is read; bad text is a usage error, 2.
        const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);

        if (bank < 0 || slot < 0)
            return 2;

        std::unique_ptr<EditSession> ownSession;

        if (session == nullptr)
        {
            // A read-only session, as for show, so it can run beside the application.
            ownSession = std::make_unique<EditSession> (true);
            session = ownSession.get();
        }

        // Each lookup is checked for null before it is used.
        const auto* bankRecord = session->getService().getDataSet().getModel()->getBankList()[bank].get();
        const auto* s = bankRecord != nullptr ? bankRecord->getSlotList()[slot].get() : nullptr;
        const auto rate = s != nullptr ? s->getAudioFileProps().sampleRate : 0.0;

        // A missing record, a zero sample rate, or a missing audio file are all reported the same
        // way: the slot holds no sample.
        if (s == nullptr || rate <= 0.0 || ! s->getActualAudioFilePath().existsAsFile())
        {
            std::cerr << "zento8: bank " << bank + 1 << " slot " << slotLetter (slot) << " holds no sample\n";
            return 1;
        }

        const auto range = s->getSampleRange();
        // The slot's played range is turned from samples into seconds, as in describeRange.
        return printEstimate (common::analysis::TempoEstimator::estimate (s->getActualAudioFilePath(), { (double) range.getStart() / rate, (double) range.getEnd() / rate }));
    }

    int show()
    {
        // A read-only session: show changes nothing.
        EditSession session (true);
        auto& service = session.getService();
        auto& dataSet = service.getDataSet();
        const auto* model = dataSet.getModel();

        // With --json, the whole data set is printed as one document and the text listing is
        // skipped.
        if (CommandLineTool::wantsJson())
        {
            JsonWriter::print (JsonReports::describeDataSet (dataSet));
            return 0;
        }

        std::cout << "Data set: " << dataSet.getProjectFolder().getFullPathName() << "\n"
                  << "Favourite bank: " << model->getFavoriteIndex() + 1 << "\n";

        const auto& banks = model->getBankList();

        for (int b = 0; b < banks.size(); ++b)
        {
            const auto* bank = banks.getUnchecked (b);
            // A bank whose total time is over DeviceLimits::maxBankTimeSec is flagged in its line.
            const auto time = padkit::service::getBankTimeSec (bank);
            // Bank numbers are padded to two digits, e.g. 3 prints as "03".
            std::cout << "Bank " << juce::String (b + 1).paddedLeft ('0', 2) << "  " << bank->getBankName().quoted()
                      << "  " << formatSeconds (time)
                      << (time > DeviceLimits::maxBankTimeSec ? "  (over " + juce::String (juce::roundToInt (DeviceLimits::maxBankTimeSec)) + " s)" : juce::String())
                      << (b == model->getFavoriteIndex() ? "  *favourite" : "") << "\n";

            const auto& slots = bank->getSlotList();

            for (int s = 0; s < slots.size(); ++s)
            {
                const auto* slot = slots.getUnchecked (s);

                // An empty slot has the default File as its audio path.
                if (slot->getActualAudioFilePath() == juce::File())
                {
                    std::cout << "  " << slotLetter (s) << "  (empty)\n";
                    continue;
                }

                std::cout << "  " << slotLetter (s) << "  " << slot->getSlotName().quoted()
                          << "  " << formatSeconds (slot->getTimeLengthSec())
                          << "  " << (slot->isLoop() ? "loop" : "one-shot")
                          << "  gain " << juce::String (slot->getGainDb(), 1) << " dB"
                          << "  BPM " << juce::String (slot->getBpmX100() / 100.0, 2)
                          << "  beats " << juce::String (slot->getBeatLength(), 2)
                          << (slot->isDubkickMode() ? "  kick" : "") << "\n";
            }
        }

        const auto* collection = dataSet.getBankCollection();
        // Shows how many entries the collection holds out of the most it can take.
        std::cout << "Collection: " << collection->size() << " of " << DeviceLimits::maxCollectionBanks << "\n";

        for (int i = 0; i < collection->size(); ++i)
        {
            const auto bank = (*collection)[i];
            // Entries are numbered from 1 and padded to three columns; this is the INDEX that
            // load-bank takes.
            std::cout << "  " << juce::String (i + 1).paddedLeft (' ', 3) << "  " << bank->getBankName().quoted()
                      << "  " << formatSeconds (padkit::service::getBankTimeSec (bank.get())) << "\n";
        }

        return 0;
    }

    // Registered as a plain command and not in the script table, so a script line "script …" is
    // rejected as not an editing command.
    const CommandRegistrar scriptCommand ("script", "script FILE", "run editing commands, undo and redo from a file (one a line) in one session", [] (const juce::StringArray& args)
                                          {
                                              if (args.size() != 1)
                                              {
                                                  std::cerr << "usage: zento8 [--data-dir DIR] script FILE\n";
                                                  return 2;
                                              }
                                              return runScript (juce::File::getCurrentWorkingDirectory().getChildFile (args[0])); });

    const CommandRegistrar showCommand ("show", "show", "list the device set's banks and slots and the bank collection", [] (const juce::StringArray& args)
                                        {
                                            if (! args.isEmpty())
                                            {
                                                std::cerr << "usage: zento8 [--data-dir DIR] show\n";
                                                return 2;
                                            }
                                            return show(); });

    // Takes from 3 arguments up to the largest int: a bank, a slot, and one or more files or
    // folders.
    const EditRegistrar assignCommand ("assign", "assign BANK SLOT FILE...", "convert audio files into a slot and the ones after it, in name order; a folder stands for its audio files (" + bankAndSlotRange() + ")", 3, std::numeric_limits<int>::max(), [] (EditSession& session, const juce::StringArray& a)
                                       {
                                                  const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);

                                                  if (bank < 0 || slot < 0)
                                                      return 2;

                                                  juce::StringArray paths;

                                                  for (int i = 2; i < a.size(); ++i)
                                                  {
                                                      const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (a[i]);

                                                      // Every path is checked before anything changes. A
                                                      // file must be readable, and a folder must contain
                                                      // audio files according to DropPlanner; the first
                                                      // bad path ends the command with 1.
                                                      if (! file.isDirectory())
                                                      {
                                                          if (const auto usable = common::InputFileCheck::checkReadable (file); usable.failed())
                                                          {
                                                              std::cerr << "zento8: " << usable.getErrorMessage() << "\n";
                                                              return 1;
                                                          }
                                                      }
                                                      else if (padkit::service::DropPlanner::collectAudioFiles ({ file.getFullPathName() }, nullptr).isEmpty())
                                                      {
                                                          // A folder stands for its audio files; one without any gives nothing to assign.
                                                          std::cerr << "zento8: " << file.getFullPathName() << " holds no audio files\n";
                                                          return 1;
                                                      }

                                                      paths.add (file.getFullPathName());
                                                  }

                                                  // The bank is selected only after every path has
                                                  // passed its check.
                                                  if (! selectBank (session, bank))
                                                      return 1;

                                                  auto& service = session.getService();

                                                  // When DropPlanner does not count the paths as
                                                  // several, the single file goes straight into the
                                                  // slot.
                                                  if (! padkit::service::DropPlanner::isMultiple (paths))
                                                  {
                                                      if (! service.assignAudioFile (slot, juce::File (paths[0])))
                                                      {
                                                          std::cerr << "zento8: " << juce::File (paths[0]).getFileName() << " was not assigned\n";
                                                          return 1;
                                                      }

                                                      const auto* s = service.getTargetSlot (slot);
                                                      std::cout << "assigned " << s->getSlotName().quoted() << " (" << formatSeconds (s->getTimeLengthSec()) << ")\n";
                                                      return 0;
                                                  }

                                                  // Converted side by side; what was not assigned has been named on stderr.
                                                  const auto plan = padkit::service::DropPlanner::plan (paths, slot, DeviceLimits::numSlotsPerBank);
                                                  // The plan is computed separately from the
                                                  // assignment and used only to report, afterwards,
                                                  // which file landed in which slot.
                                                  const auto all = service.assignAudioFiles (slot, paths);

                                                  for (const auto& assignment : plan.assignments)
                                                  {
                                                      const auto* s = service.getTargetSlot (assignment.slot);

                                                      // A slot is reported only when its original file
                                                      // name equals the planned file's name after NFD to
                                                      // NFC precomposition. A file that was not assigned
                                                      // is therefore not printed as assigned.
                                                      if (s != nullptr && s->getOriginalAudioFileName() == common::precomposeNFDToNFCFile (assignment.file).getFileName())
                                                          std::cout << "assigned " << s->getSlotName().quoted() << " to slot " << juce::String::charToString ((juce::juce_wchar) ('A' + assignment.slot))
                                                                    << " (" << formatSeconds (s->getTimeLengthSec()) << ")\n";
                                                  }

                                                  // Returns 0 only if every file was assigned; a
                                                  // partial result gives 1 even though some slots
                                                  // changed.
                                                  return all ? 0 : 1; });

    const EditRegistrar deleteCommand ("delete", "delete BANK SLOT", "empty a slot and delete its sample", 2, 2, [] (EditSession& session, const juce::StringArray& a)
                                       {
                                                  const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                                  // A bad bank or slot is a usage error (2); a refusal
                                                  // by the service is 1. The && skips deleteSlot when
                                                  // the bank cannot be selected.
                                                  return bank < 0 || slot < 0 ? 2 : result (selectBank (session, bank) && session.getService().deleteSlot (slot)); });

    const EditRegistrar renameCommand ("rename", "rename BANK SLOT NAME", "rename a slot (" + juce::String (DeviceLimits::maxNameLength) + " characters at most)", 3, 3, [] (EditSession& session, const juce::StringArray& a)
                                       {
                                                  const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                                  // The name's length limit is left to changeSlotName,
                                                  // which decides whether the rename goes through.
                                                  return bank < 0 || slot < 0 ? 2 : result (selectBank (session, bank) && session.getService().changeSlotName (slot, a[2])); });

    const EditRegistrar trimCommand ("trim", "trim BANK SLOT START END", "set a slot's played range in seconds", 4, 4, [] (EditSession& session, const juce::StringArray& a)
                                     {
                                                const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                                double start = 0, end = 0;

                                                if (bank < 0 || slot < 0 || ! parseNumber (a[2], start) || ! parseNumber (a[3], end))
                                                    return 2;

                                                // trim selects the slot as well as the bank before
                                                // it changes the range.
                                                if (! selectBank (session, bank) || ! session.getService().selectSlot (slot))
                                                    return 1;

                                                if (! session.getService().changeSlotTimeRange (slot, start, end))
                                                {
                                                    std::cerr << "zento8: the range must lie inside the slot's audio\n";
                                                    return 1;
                                                }

                                                // Prints the range as the slot now stores it, in
                                                // describeRange's format.
                                                std::cout << describeRange (*session.getService().getTargetSlot (slot)) << "\n";
                                                return 0; });

    const EditRegistrar trimSilenceCommand ("trim-silence", "trim-silence BANK SLOT [--threshold DB]", "start a slot's range at its first hit and end it after the last, at zero crossings", 2, 4, [] (EditSession& session, const juce::StringArray& a)
                                            {
                                                       const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                                       double threshold = common::analysis::SilenceTrimmer::defaultThresholdDb;

                                                       if (bank < 0 || slot < 0)
                                                           return 2;

                                                       // Accepts exactly two arguments, or four with
                                                       // "--threshold DB", e.g. "trim-silence 1 A
                                                       // --threshold -60". Three arguments, or any other
                                                       // option, is a usage error.
                                                       if (a.size() != 2 && (a.size() != 4 || a[2] != "--threshold" || ! parseNumber (a[3], threshold)))
                                                       {
                                                           std::cerr << "zento8: trim-silence takes only --threshold DB after the slot\n";
                                                           return 2;
                                                       }

                                                       // The negated <= also rejects a NaN, not only values
                                                       // above 0. The accepted range is -140 to 0 dBFS.
                                                       if (! (threshold <= 0.0) || threshold < -140.0)
                                                       {
                                                           std::cerr << "zento8: the threshold is in dBFS, from -140 to 0\n";
                                                           return 2;
                                                       }

                                                       if (! selectBank (session, bank) || ! session.getService().selectSlot (slot)
                                                           || ! session.getService().trimSilence (slot, (float) threshold))
                                                           return 1;

                                                       std::cout << describeRange (*session.getService().getTargetSlot (slot)) << "\n";
                                                       return 0; });

    const EditRegistrar normalizeCommand ("normalize", "normalize BANK SLOT", "set a slot's gain so that its played range peaks at 0 dBFS", 2, 2, [] (EditSession& session, const juce::StringArray& a)
                                          {
                                                     const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);

                                                     if (bank < 0 || slot < 0)
                                                         return 2;

                                                     if (! selectBank (session, bank) || ! session.getService().normalizeGain (slot))
                                                         return 1;

                                                     // Prints the new gain through
                                                     // SlotDetailOperations::formatGainDb.
                                                     std::cout << "gain " << padkit::service::SlotDetailOperations::formatGainDb (session.getService().getTargetSlot (slot)->getGainDb()) << " dB\n";
                                                     return 0; });

    // Only reads: a read-only session (or none, for a file), so it runs beside the application.
    const CommandRegistrar estimateBpmCommand ("estimate-bpm", "estimate-bpm FILE|BANK SLOT", "estimate the tempo of an audio file or of a slot's played range (none when there is no beat)", [] (const juce::StringArray& a)
                                               {
                                                          // Only the argument count is checked here;
                                                          // estimateBpm tells a file from a bank and slot.
                                                          if (a.size() != 1 && a.size() != 2)
                                                          {
                                                              std::cerr << "usage: zento8 [--data-dir DIR] estimate-bpm FILE|BANK SLOT\n";
                                                              return 2;
                                                          }
                                                          return estimateBpm (nullptr, a); });
    // Adds estimate-bpm to the script table only, without an EditRegistrar. On the command line it
    // therefore keeps its own read-only path. In a script it reads the script's session, which
    // includes the edits of the lines before it. The lambda runs once during static
    // initialisation.
    [[maybe_unused]] const bool estimateBpmInScripts = []
    {
        editCommands()["estimate-bpm"] = { 1, 2, "estimate-bpm FILE|BANK SLOT", [] (EditSession& session, const juce::StringArray& a)
                                           { return estimateBpm (&session, a); } };
        return true;
    }();

    const EditRegistrar gainCommand ("gain", "gain BANK SLOT DB", "set a slot's gain (" + juce::String (juce::roundToInt (DeviceLimits::minGainDb)) + " to +" + juce::String (juce::roundToInt (DeviceLimits::maxGainDb)) + " dB)", 3, 3, [] (EditSession& session, const juce::StringArray& a)
                                     {
                                                const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                                double gain = 0;

                                                if (bank < 0 || slot < 0 || ! parseNumber (a[2], gain))
                                                    return 2;

                                                // The gain is passed as a float, and the range check
                                                // is left to changeGainDb.
                                                if (! selectBank (session, bank) || ! session.getService().changeGainDb (slot, (float) gain))
                                                    return 1;

                                                // Prints the gain the slot now holds, with one
                                                // decimal.
                                                std::cout << "gain " << juce::String (session.getService().getTargetSlot (slot)->getGainDb(), 1) << " dB\n";
                                                return 0; });

    // The help names the slots from DeviceLimits::numOneShotSlots to the last one as the ones that
    // can loop.
    const EditRegistrar loopCommand ("loop", "loop BANK SLOT on|off", "switch loop playback (slots " + slotLetterList (DeviceLimits::numOneShotSlots, DeviceLimits::numSlotsPerBank - 1, "and") + " only)", 3, 3, [] (EditSession& session, const juce::StringArray& a)
                                     {
                                                const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                                // on and off are accepted in any letter case.
                                                const auto mode = a[2].toLowerCase();

                                                if (bank < 0 || slot < 0)
                                                    return 2;

                                                if (mode != "on" && mode != "off")
                                                {
                                                    std::cerr << "zento8: loop takes on or off\n";
                                                    return 2;
                                                }

                                                if (! selectBank (session, bank))
                                                    return 1;

                                                // A refusal from changeLoopMode is reported with the
                                                // translated text that the application uses.
                                                if (! session.getService().changeLoopMode (slot, mode == "on"))
                                                {
                                                    std::cerr << "zento8: " << juce::translate ("This SLOT does not support loop playback.") << "\n";
                                                    return 1;
                                                }

                                                return 0; });

    const EditRegistrar bpmCommand ("bpm", "bpm BANK SLOT BPM", "set a slot's tempo (" + juce::String (DeviceLimits::minBpm, 2) + " to " + juce::String (DeviceLimits::maxBpm, 2) + ")", 3, 3, [] (EditSession& session, const juce::StringArray& a)
                                    {
                                               const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                               double bpm = 0;

                                               if (bank < 0 || slot < 0 || ! parseNumber (a[2], bpm))
                                                   return 2;

                                               if (! selectBank (session, bank) || ! session.getService().selectSlot (slot)
                                                   || ! session.getService().changeBpm (slot, juce::roundToInt (bpm * 100.0)))
                                                   return 1;

                                               // Prints the stored tempo divided back by 100, with
                                               // two decimals.
                                               std::cout << "BPM " << juce::String (session.getService().getTargetSlot (slot)->getBpmX100() / 100.0, 2) << "\n";
                                               return 0; });

    const EditRegistrar favoriteCommand ("favorite", "favorite BANK", "mark the favourite bank", 1, 1, [] (EditSession& session, const juce::StringArray& a)
                                         {
                                                    const auto bank = parseBank (a[0]);
                                                    // Unlike the slot commands, favorite does not select
                                                    // the bank first.
                                                    return bank < 0 ? 2 : result (session.getService().setFavoriteBank (bank)); });

    const EditRegistrar saveBankCommand ("save-bank", "save-bank BANK [NAME]", "save a bank of the device set into the collection", 1, 2, [] (EditSession& session, const juce::StringArray& a)
                                         {
                                                    const auto bank = parseBank (a[0]);
                                                    // Without NAME, a[1] is an empty string (a
                                                    // StringArray returns one for an index past its
                                                    // end), which stands for the bank's own name.
                                                    return bank < 0 ? 2 : result (session.getService().addToCollection (bank, -1, a[1])); });

    const EditRegistrar loadBankCommand ("load-bank", "load-bank INDEX BANK", "copy collection entry INDEX (1-based) into a bank", 2, 2, [] (EditSession& session, const juce::StringArray& a)
                                         {
                                                    // The index is derived before it is checked: "0" or
                                                    // "abc" both give -1, which isPositiveAndBelow
                                                    // rejects; the digit check also rejects "+2".
                                                    const auto index = a[0].getIntValue() - 1;
                                                    const auto bank = parseBank (a[1]);

                                                    if (bank < 0)
                                                        return 2;

                                                    // An entry that does not exist is a usage error (2),
                                                    // reported before the service is called.
                                                    if (! a[0].containsOnly ("0123456789") || ! juce::isPositiveAndBelow (index, session.getService().getDataSet().getBankCollection()->size()))
                                                    {
                                                        std::cerr << "zento8: there is no collection entry '" << a[0] << "'\n";
                                                        return 2;
                                                    }

                                                    return result (session.getService().assignBank (index, bank, {})); });

    const EditRegistrar swapBanksCommand ("swap-banks", "swap-banks A B", "exchange two banks of the device set", 2, 2, [] (EditSession& session, const juce::StringArray& a)
                                          {
                                                     const auto from = parseBank (a[0]), to = parseBank (a[1]);
                                                     // Both banks are parsed before either is checked, so
                                                     // each bad one gets its own message before the usage
                                                     // error.
                                                     return from < 0 || to < 0 ? 2 : result (session.getService().swapBank (from, to)); });
} // namespace
} // namespace cli
