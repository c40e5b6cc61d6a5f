/*
 * Implements backup and restore with one function, selected by a flag. It checks the package path,
 * takes the project lock, opens the data set, and runs the save or restore with a progress bar and
 * Ctrl+C handling. It then maps the outcome to the shared exit statuses. The two registrars at the
 * end bind the command names to that function, with restoring set to false for backup and true for
 * restore.
 */
#include "cli/CommandLineTool.h"
#include "cli/ConsoleProgress.h"
#include "cli/ScopedInterruptHandler.h"
#include "common/AppConstants.h"
#include "common/InputFileCheck.h"
#include "common/ProjectLock.h"
#include "padkit/dataset/PdkDataSetImpl.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace cli
{
namespace
{
    // Turns the data set's error codes into sentences. The same code means different things for a
    // backup and a restore, and any code not listed gets a generic message.
    juce::String describeFailure (const juce::String& error, bool restoring)
    {
        using namespace padkit::dataset;

        if (error == ErrorNotFound)
            return restoring ? "the package was not found"
                             : "a sample file of the data set is missing; nothing was written";
        if (error == ErrorInvalidFormat && ! restoring)
            return "a sample file of the data set is not a regular, readable file; nothing was written";
        if (error == ErrorInvalidFormat)
            return "this is not a backup package, or an incomplete one (model.json, bankcollection.json or a sample they name is missing or damaged, or the zip is damaged); nothing was changed";
        if (error == ErrorCopy)
            return restoring ? "the package could not be extracted or the data set could not be replaced; the previous data set was kept"
                             : "the package could not be written (disk full or no permission?); any previous package was kept";
        if (error == ErrorCancelled)
            return restoring ? "cancelled; nothing was changed" : "cancelled; nothing was written";

        return "the operation failed";
    }

    // Relative paths are taken from the current working directory; an absolute path keeps its own
    // location.
    juce::File resolveArgument (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    int runDataSetCommand (const juce::StringArray& args, bool restoring)
    {
        const juce::String name (restoring ? "restore" : "backup");

        // A wrong argument count is a usage error (exit status 2), reported before anything is
        // opened.
        if (args.size() != 1)
        {
            std::cerr << "usage: zento8 [--data-dir DIR] " << name << " ZIP\n";
            return 2;
        }

        const auto package = resolveArgument (args[0]);
        const auto projectFolder = common::AppConstants::getProjectDir();

        // The same checks as for a sample to assign: a FIFO would block the
        // restore for ever; a backup replaces only a file, never a folder or
        // a device of that name.
        if (restoring)
        {
            if (const auto usable = common::InputFileCheck::checkReadable (package); usable.failed())
            {
                std::cerr << "zento8: " << usable.getErrorMessage() << "\n";
                return 1;
            }
        }
        else if (padkit::dataset::PdkDataSetImpl::isInsideDataFolder (package))
        {
            std::cerr << "zento8: " << package.getFullPathName() << ": lies inside the data folder " << projectFolder.getFullPathName()
                      << "; write the backup elsewhere. Nothing was written.\n";
            return 1;
        }
        else if (! padkit::dataset::PdkDataSetImpl::isUsableBackupTarget (package))
        {
            std::cerr << "zento8: " << common::InputFileCheck::checkReadable (package).getErrorMessage() << "\n";
            return 1;
        }

        // Only a backup needs an existing data folder; a restore goes on without one.
        if (! restoring && ! projectFolder.isDirectory())
        {
            std::cerr << "zento8: there is no data set in " << projectFolder.getFullPathName() << "\n";
            return 1;
        }

        // The records post change messages and run autosave timers.
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;

        // The lock lives until the function returns, so the data set is opened and replaced while
        // no other holder of the lock works on the same folder.
        const common::ProjectLock lock (projectFolder);

        if (! lock.isLocked())
        {
            std::cerr << "zento8: " << lock.getErrorMessage() << "\n";
            return 1;
        }

        auto dataSet = padkit::dataset::PdkDataSet::createInstance();
        juce::Result result = juce::Result::ok();
        // Read before the operation so the warnings come first. The list is also kept so the exit
        // status can be chosen afterwards: kept files give status 3 only for a backup.
        const auto kept = dataSet->getKeptUnreadableFiles();

        for (const auto& file : kept)
            std::cerr << "zento8: warning: " << padkit::dataset::PdkDataSetImpl::describeKeptFile (file) << "\n";

        {
            // This block ends the handler and the progress bar before any result is printed; the
            // bar's destructor finishes its line first.
            const ScopedInterruptHandler interruptHandler;
            ConsoleProgress progress (restoring ? "Restore" : "Backup ");

            result = restoring ? dataSet->restoreFromProjectPackage (package, progress)
                               : dataSet->saveToProjectPackage (package, progress);
        }

        // Releases the data set before the outcome is printed, while the lock and the framework
        // initialiser are still alive.
        dataSet.reset();

        if (result.failed())
        {
            std::cerr << "zento8: " << name << " failed: " << describeFailure (result.getErrorMessage(), restoring) << "\n";
            // A cancellation by Ctrl+C exits with 130; every other failure exits with 1.
            return result.getErrorMessage() == padkit::dataset::ErrorCancelled ? 130 : 1;
        }

        std::cout << (restoring ? "restored " : "backed up to ") << package.getFullPathName() << "\n";
        // Example: a backup that succeeded while one unreadable file was kept aside returns 3. A
        // restore returns 0 in that case.
        return ! restoring && ! kept.isEmpty() ? 3 : 0;
    }

    const CommandRegistrar backupCommand ("backup", "backup ZIP", "save the whole data set into a backup package", [] (const juce::StringArray& args)
                                          { return runDataSetCommand (args, false); });

    const CommandRegistrar restoreCommand ("restore", "restore ZIP", "replace the whole data set by a backup package", [] (const juce::StringArray& args)
                                           { return runDataSetCommand (args, true); });
} // namespace
} // namespace cli
