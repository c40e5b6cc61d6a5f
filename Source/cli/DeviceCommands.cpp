// Device commands of zento8: the removable drives, and export and import of
// the device set through the service, with the same checks and messages as
// the application.

#include "cli/CommandLineTool.h"
#include "cli/ConsoleProgress.h"
#include "cli/EditSession.h"
#include "cli/JsonReports.h"
#include "cli/JsonWriter.h"
#include "cli/ScopedInterruptHandler.h"
#include "common/AppConstants.h"
#include "common/RemovableVolumeList.h"
#include "common/UDisks2Ejector.h"
#include "padkit/dataset/DeviceLayout.h"
#include "padkit/dataset/PdkDataSetImpl.h"
#include "padkit/dataset/RecordFile.h"

#include <iostream>

namespace cli
{
namespace
{
    // An empty slot is one whose actual audio file is the default File, so only slots that hold a
    // sample are counted, across all banks.
    int countSamples (const padkit::dataset::PdkModel& model)
    {
        int count = 0;

        for (auto* bank : model.getBankList())
            for (auto* slot : bank->getSlotList())
                count += slot->getActualAudioFilePath() != juce::File() ? 1 : 0;

        return count;
    }

    int runDrives (const juce::StringArray& args)
    {
        // Left default-constructed, the roots are the system's own trees.
        common::RemovableVolumeList::SystemRoots roots;

        // Only the exact pair "--system-root DIR" is accepted; any other non-empty argument list
        // is a usage error.
        if (args.size() == 2 && args[0] == "--system-root")
        {
            // A folder holding proc/, sys/ and dev/ trees to read instead of the system's.
            roots = common::RemovableVolumeList::SystemRoots::under (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));
        }
        else if (! args.isEmpty())
        {
            std::cerr << "usage: zento8 drives [--system-root DIR] [--json]\n";
            return 2;
        }

        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        const common::RemovableVolumeList volumes (roots);

        if (CommandLineTool::wantsJson())
        {
            // Each volume becomes one var, and they are printed together as a single list named
            // "drives".
            juce::Array<juce::var> described;

            for (const auto& v : volumes.getArray())
                described.add (JsonReports::describeVolume (v));

            JsonWriter::print (JsonReports::makeList ("drives", described));
            return 0;
        }

        // One drive per line, in tab-separated columns: name, mount folder, file system, media,
        // and removable or fixed. This suits scripts that split on tabs.
        for (const auto& v : volumes.getArray())
        {
            std::cout << v.displayName << "\t" << v.root.getFullPathName() << "\t" << v.fileSystemType << "\t"
                      << v.mediaName << "\t" << (v.removable ? "removable" : "fixed") << "\n";
        }

        // An empty list is not a failure: the note goes to standard error and the exit status
        // stays 0.
        if (volumes.getArray().isEmpty())
            std::cerr << "zento8: no writable removable or external drive is mounted\n";

        return 0;
    }

    // Takes args by value because the options are removed from this copy before the count is
    // checked.
    int runDeviceCommand (juce::StringArray args, bool importing)
    {
        const juce::String name (importing ? "import" : "export");
        const auto eject = ! importing && args.contains ("--eject");
        args.removeString ("--eject");

        // Reading every file back from the drive is on unless switched off.
        const auto verify = importing || ! args.contains ("--no-verify");

        // On import --no-verify is left in args, so it counts as an extra argument and leads to
        // the usage error below.
        if (! importing)
            args.removeString ("--no-verify");

        if (args.size() != 1)
        {
            std::cerr << "usage: zento8 [--data-dir DIR] " << name << (importing ? " DRIVE" : " [--no-verify] DRIVE [--eject]") << "\n";
            return 2;
        }

        // A relative DRIVE is resolved against the current working directory.
        const auto driveRoot = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);

        if (! driveRoot.isDirectory())
        {
            std::cerr << "zento8: " << driveRoot.getFullPathName() << ": no such folder\n";
            return 1;
        }

        // An export from a mistyped --data-dir would replace the drive's set
        // by fifteen empty banks.
        const auto projectFolder = common::AppConstants::getProjectDir();

        if (! importing && ! projectFolder.isDirectory())
        {
            std::cerr << "zento8: there is no data set in " << projectFolder.getFullPathName() << "\n";
            return 1;
        }

        // If the session cannot be opened, this returns 1 without a message of its own.
        EditSession session;

        if (! session.isReady())
            return 1;

        // The device set opened empty because its file could not be read:
        // exporting it would replace the drive's banks by empty ones.
        if (! importing && ! session.getService().getDataSet().getKeptUnreadableFiles().isEmpty())
        {
            std::cerr << "zento8: export refused: the device set could not be read (see above); the drive was not changed\n";
            return 1;
        }

        // Importing would replace the samples the kept file names.
        if (importing && ! padkit::dataset::RecordFile::findKeptUnreadableFiles (padkit::dataset::PdkDataSetImpl::getModelJsonPath().getParentDirectory()).isEmpty())
        {
            std::cerr << "zento8: import refused: the device set could not be read and was kept (see above); remove the kept file once you have recovered what you need. Nothing was changed.\n";
            return 1;
        }

        auto& service = session.getService();
        // verify is always true on import; only an export can switch it off.
        service.getDataSet().setVerifyAfterExport (verify);
        bool ok = false;

        {
            // The handler and the bar end with this block, so the bar's line is closed before the
            // messages below.
            const ScopedInterruptHandler interruptHandler;
            ConsoleProgress progress (importing ? "Import" : "Export");

            ok = importing ? service.importBanks (driveRoot, progress)
                           : service.exportBanks (driveRoot, progress);
        }

        // Lets the reload after an import (or after a failed one) run.
        if (importing)
            session.settle();

        if (! ok)
        {
            // The reason has been printed by the service, unless the user cancelled.
            if (ScopedInterruptHandler::wasInterrupted())
            {
                std::cerr << "zento8: " << name << " cancelled; "
                          << (importing ? "the device set was not changed" : "the previous export on the drive was kept")
                          << "\n";
                // Cancellation has its own exit status, 130, as for backup and restore.
                return 130;
            }

            std::cerr << "zento8: " << (importing ? "Import failed." : "Export failed.") << "\n";
            return 1;
        }

        // Counted from the model the service holds after the operation: the imported set on
        // import, the exported one on export.
        const auto samples = countSamples (*service.getDataSet().getModel());
        const auto deviceFolder = padkit::dataset::DeviceLayout::getDeviceFolder (driveRoot);

        // Example: "exported 1 sample to …" or "imported 12 samples from …", followed by the
        // device folder inside the drive.
        std::cout << (importing ? "imported " : "exported ") << samples << (samples == 1 ? " sample " : " samples ")
                  << (importing ? "from " : "to ") << deviceFolder.getFullPathName() << "\n";

        // The session's own status is the result; the drive is ejected only when that status is 0.
        const auto status = session.finish (0);

        if (eject && status == 0)
        {
            common::UDisks2Ejector ejector;

            if (const auto ejected = ejector.eject (driveRoot); ejected.failed())
            {
                std::cerr << "zento8: the export is complete, but the drive was not ejected: " << ejected.getErrorMessage() << "\n";
                // The export has already completed here, but a failed eject still makes the exit
                // status 1.
                return 1;
            }

            std::cout << "ejected the drive at " << driveRoot.getFullPathName() << "; it can be removed\n";
        }

        return status;
    }

    // runDrives already has the handler signature, so it is registered directly, without a lambda.
    const CommandRegistrar drivesCommand ("drives", "drives", "list the writable removable and external drives (name, folder, file system, media, removable)", runDrives);

    const CommandRegistrar exportCommand ("export", "export [--no-verify] DRIVE [--eject]", "write the device set to the drive mounted at DRIVE (or any folder) and read it back (--no-verify: do not read it back); --eject unmounts and powers off the drive afterwards", [] (const juce::StringArray& args)
                                          { return runDeviceCommand (args, false); });

    const CommandRegistrar importCommand ("import", "import DRIVE", "replace the device set by the one on the drive mounted at DRIVE", [] (const juce::StringArray& args)
                                          { return runDeviceCommand (args, true); });
} // namespace
} // namespace cli
