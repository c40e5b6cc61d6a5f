// Editing commands of zento8: each goes through the service with the same
// rules as the application, on the bank and slot it names.

#include "cli/CommandLineTool.h"
#include "cli/EditSession.h"
#include "cli/JsonReports.h"
#include "cli/JsonWriter.h"
#include "common/InputFileCheck.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/service/BankTime.h"

#include <iostream>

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
        juce::StringArray letters;

        for (int i = first; i < last; ++i)
            letters.add (slotLetter (i));

        return letters.joinIntoString (", ") + " " + conjunction + " " + slotLetter (last);
    }

    /** "BANK 1-15, SLOT A-D" */
    juce::String bankAndSlotRange()
    {
        return "BANK 1-" + juce::String (DeviceLimits::numBanks) + ", SLOT A-" + slotLetter (DeviceLimits::numSlotsPerBank - 1);
    }

    /** BANK is 1 to the number of banks; returns -1 (after a message) otherwise. */
    int parseBank (const juce::String& text)
    {
        const auto value = text.getIntValue();

        if (text.containsOnly ("0123456789") && value >= 1 && value <= DeviceLimits::numBanks)
            return value - 1;

        std::cerr << "zento8: BANK must be 1 to " << DeviceLimits::numBanks << ", not '" << text << "'\n";
        return -1;
    }

    /** SLOT is a letter from A; returns -1 (after a message) otherwise. */
    int parseSlot (const juce::String& text)
    {
        const auto upper = text.toUpperCase();

        if (upper.length() == 1 && DeviceLimits::isSlotIndex ((int) (upper[0] - 'A')))
            return (int) (upper[0] - 'A');

        std::cerr << "zento8: SLOT must be " << slotLetterList (0, DeviceLimits::numSlotsPerBank - 1, "or") << ", not '" << text << "'\n";
        return -1;
    }

    bool parseNumber (const juce::String& text, double& value)
    {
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
        if (args.size() < minArgs || args.size() > maxArgs)
        {
            std::cerr << "usage: zento8 [--data-dir DIR] " << usage << "\n";
            return 2;
        }

        EditSession session;

        if (! session.isReady())
            return 1;

        return session.finish (handler (session, args));
    }

    /** Selects the bank, as a click on its row would; slot edits act on it. */
    bool selectBank (EditSession& session, int bank)
    {
        return session.getService().selectBank (bank);
    }

    int result (bool ok) { return ok ? 0 : 1; }

    juce::String formatSeconds (double seconds) { return juce::String (seconds, 3) + " s"; }

    int show()
    {
        EditSession session (true);
        auto& service = session.getService();
        auto& dataSet = service.getDataSet();
        const auto* model = dataSet.getModel();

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
            const auto time = padkit::service::getBankTimeSec (bank);
            std::cout << "Bank " << juce::String (b + 1).paddedLeft ('0', 2) << "  " << bank->getBankName().quoted()
                      << "  " << formatSeconds (time)
                      << (time > DeviceLimits::maxBankTimeSec ? "  (over " + juce::String (juce::roundToInt (DeviceLimits::maxBankTimeSec)) + " s)" : juce::String())
                      << (b == model->getFavoriteIndex() ? "  *favourite" : "") << "\n";

            const auto& slots = bank->getSlotList();

            for (int s = 0; s < slots.size(); ++s)
            {
                const auto* slot = slots.getUnchecked (s);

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
        std::cout << "Collection: " << collection->size() << " of " << DeviceLimits::maxCollectionBanks << "\n";

        for (int i = 0; i < collection->size(); ++i)
        {
            const auto bank = (*collection)[i];
            std::cout << "  " << juce::String (i + 1).paddedLeft (' ', 3) << "  " << bank->getBankName().quoted()
                      << "  " << formatSeconds (padkit::service::getBankTimeSec (bank.get())) << "\n";
        }

        return 0;
    }

    const CommandRegistrar showCommand ("show", "show", "list the device set's banks and slots and the bank collection", [] (const juce::StringArray& args)
                                        {
                                            if (! args.isEmpty())
                                            {
                                                std::cerr << "usage: zento8 [--data-dir DIR] show\n";
                                                return 2;
                                            }
                                            return show(); });

    const CommandRegistrar assignCommand ("assign", "assign BANK SLOT FILE", "convert an audio file into a slot (" + bankAndSlotRange() + ")", [] (const juce::StringArray& args)
                                          { return runEdit (args, 3, 3, "assign BANK SLOT FILE", [] (EditSession& session, const juce::StringArray& a)
                                                            {
                                                  const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                                  const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (a[2]);

                                                  if (bank < 0 || slot < 0)
                                                      return 2;

                                                  if (const auto usable = common::InputFileCheck::checkReadable (file); usable.failed())
                                                  {
                                                      std::cerr << "zento8: " << usable.getErrorMessage() << "\n";
                                                      return 1;
                                                  }

                                                  if (! selectBank (session, bank))
                                                      return 1;

                                                  if (! session.getService().assignAudioFile (slot, file))
                                                  {
                                                      std::cerr << "zento8: " << file.getFileName() << " was not assigned\n";
                                                      return 1;
                                                  }

                                                  const auto* s = session.getService().getTargetSlot (slot);
                                                  std::cout << "assigned " << s->getSlotName().quoted() << " (" << formatSeconds (s->getTimeLengthSec()) << ")\n";
                                                  return 0; }); });

    const CommandRegistrar deleteCommand ("delete", "delete BANK SLOT", "empty a slot and delete its sample", [] (const juce::StringArray& args)
                                          { return runEdit (args, 2, 2, "delete BANK SLOT", [] (EditSession& session, const juce::StringArray& a)
                                                            {
                                                  const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                                  return bank < 0 || slot < 0 ? 2 : result (selectBank (session, bank) && session.getService().deleteSlot (slot)); }); });

    const CommandRegistrar renameCommand ("rename", "rename BANK SLOT NAME", "rename a slot (" + juce::String (DeviceLimits::maxNameLength) + " characters at most)", [] (const juce::StringArray& args)
                                          { return runEdit (args, 3, 3, "rename BANK SLOT NAME", [] (EditSession& session, const juce::StringArray& a)
                                                            {
                                                  const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                                  return bank < 0 || slot < 0 ? 2 : result (selectBank (session, bank) && session.getService().changeSlotName (slot, a[2])); }); });

    const CommandRegistrar trimCommand ("trim", "trim BANK SLOT START END", "set a slot's played range in seconds", [] (const juce::StringArray& args)
                                        { return runEdit (args, 4, 4, "trim BANK SLOT START END", [] (EditSession& session, const juce::StringArray& a)
                                                          {
                                                const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                                double start = 0, end = 0;

                                                if (bank < 0 || slot < 0 || ! parseNumber (a[2], start) || ! parseNumber (a[3], end))
                                                    return 2;

                                                if (! selectBank (session, bank) || ! session.getService().selectSlot (slot))
                                                    return 1;

                                                if (! session.getService().changeSlotTimeRange (slot, start, end))
                                                {
                                                    std::cerr << "zento8: the range must lie inside the slot's audio\n";
                                                    return 1;
                                                }

                                                const auto* s = session.getService().getTargetSlot (slot);
                                                const auto rate = s->getAudioFileProps().sampleRate;
                                                std::cout << "range " << formatSeconds ((double) s->getSampleRange().getStart() / rate)
                                                          << " to " << formatSeconds ((double) s->getSampleRange().getEnd() / rate) << "\n";
                                                return 0; }); });

    const CommandRegistrar gainCommand ("gain", "gain BANK SLOT DB", "set a slot's gain (" + juce::String (juce::roundToInt (DeviceLimits::minGainDb)) + " to +" + juce::String (juce::roundToInt (DeviceLimits::maxGainDb)) + " dB)", [] (const juce::StringArray& args)
                                        { return runEdit (args, 3, 3, "gain BANK SLOT DB", [] (EditSession& session, const juce::StringArray& a)
                                                          {
                                                const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                                double gain = 0;

                                                if (bank < 0 || slot < 0 || ! parseNumber (a[2], gain))
                                                    return 2;

                                                if (! selectBank (session, bank) || ! session.getService().changeGainDb (slot, (float) gain))
                                                    return 1;

                                                std::cout << "gain " << juce::String (session.getService().getTargetSlot (slot)->getGainDb(), 1) << " dB\n";
                                                return 0; }); });

    const CommandRegistrar loopCommand ("loop", "loop BANK SLOT on|off", "switch loop playback (slots " + slotLetterList (DeviceLimits::numOneShotSlots, DeviceLimits::numSlotsPerBank - 1, "and") + " only)", [] (const juce::StringArray& args)
                                        { return runEdit (args, 3, 3, "loop BANK SLOT on|off", [] (EditSession& session, const juce::StringArray& a)
                                                          {
                                                const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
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

                                                if (! session.getService().changeLoopMode (slot, mode == "on"))
                                                {
                                                    std::cerr << "zento8: " << juce::translate ("This SLOT does not support loop playback.") << "\n";
                                                    return 1;
                                                }

                                                return 0; }); });

    const CommandRegistrar bpmCommand ("bpm", "bpm BANK SLOT BPM", "set a slot's tempo (" + juce::String (DeviceLimits::minBpm, 2) + " to " + juce::String (DeviceLimits::maxBpm, 2) + ")", [] (const juce::StringArray& args)
                                       { return runEdit (args, 3, 3, "bpm BANK SLOT BPM", [] (EditSession& session, const juce::StringArray& a)
                                                         {
                                               const auto bank = parseBank (a[0]), slot = parseSlot (a[1]);
                                               double bpm = 0;

                                               if (bank < 0 || slot < 0 || ! parseNumber (a[2], bpm))
                                                   return 2;

                                               if (! selectBank (session, bank) || ! session.getService().selectSlot (slot)
                                                   || ! session.getService().changeBpm (slot, juce::roundToInt (bpm * 100.0)))
                                                   return 1;

                                               std::cout << "BPM " << juce::String (session.getService().getTargetSlot (slot)->getBpmX100() / 100.0, 2) << "\n";
                                               return 0; }); });

    const CommandRegistrar favoriteCommand ("favorite", "favorite BANK", "mark the favourite bank", [] (const juce::StringArray& args)
                                            { return runEdit (args, 1, 1, "favorite BANK", [] (EditSession& session, const juce::StringArray& a)
                                                              {
                                                    const auto bank = parseBank (a[0]);
                                                    return bank < 0 ? 2 : result (session.getService().setFavoriteBank (bank)); }); });

    const CommandRegistrar saveBankCommand ("save-bank", "save-bank BANK [NAME]", "save a bank of the device set into the collection", [] (const juce::StringArray& args)
                                            { return runEdit (args, 1, 2, "save-bank BANK [NAME]", [] (EditSession& session, const juce::StringArray& a)
                                                              {
                                                    const auto bank = parseBank (a[0]);
                                                    return bank < 0 ? 2 : result (session.getService().addToCollection (bank, -1, a[1])); }); });

    const CommandRegistrar loadBankCommand ("load-bank", "load-bank INDEX BANK", "copy collection entry INDEX (1-based) into a bank", [] (const juce::StringArray& args)
                                            { return runEdit (args, 2, 2, "load-bank INDEX BANK", [] (EditSession& session, const juce::StringArray& a)
                                                              {
                                                    const auto index = a[0].getIntValue() - 1;
                                                    const auto bank = parseBank (a[1]);

                                                    if (bank < 0)
                                                        return 2;

                                                    if (! a[0].containsOnly ("0123456789") || ! juce::isPositiveAndBelow (index, session.getService().getDataSet().getBankCollection()->size()))
                                                    {
                                                        std::cerr << "zento8: there is no collection entry '" << a[0] << "'\n";
                                                        return 2;
                                                    }

                                                    return result (session.getService().assignBank (index, bank, {})); }); });

    const CommandRegistrar swapBanksCommand ("swap-banks", "swap-banks A B", "exchange two banks of the device set", [] (const juce::StringArray& args)
                                             { return runEdit (args, 2, 2, "swap-banks A B", [] (EditSession& session, const juce::StringArray& a)
                                                               {
                                                     const auto from = parseBank (a[0]), to = parseBank (a[1]);
                                                     return from < 0 || to < 0 ? 2 : result (session.getService().swapBank (from, to)); }); });
} // namespace
} // namespace cli
