#include "cli/EditSession.h"

#include "common/AppConstants.h"
#include "padkit/dataset/PdkDataSetImpl.h"

#include <atomic>
#include <iostream>
#include <memory>

namespace cli
{
/** The service's messages on the terminal; a drive is named on the command
    line, never chosen. */
class EditSession::ConsoleUserInterface final : public padkit::service::IServiceUserInterface
{
public:
    void showMessage (const juce::String& message, const juce::String& subject, padkit::ui::MessageType type) override
    {
        std::cerr << "zento8: " << (type == padkit::ui::MessageType::Warning ? "warning: " : "")
                  << (subject.isEmpty() ? juce::String() : subject + ": ") << message << "\n";
    }

    bool showExportDriveSelection() override { return false; }
};

EditSession::EditSession (bool readOnly)
    : readOnlySession (readOnly)
{
    const auto projectFolder = common::AppConstants::getProjectDir();

    // A reader takes the lock too when it is free, so that a swap a crash
    // interrupted is recovered before it shows anything; it never waits.
    if (! readOnly || projectFolder.isDirectory())
        lock = std::make_unique<common::ProjectLock> (projectFolder);

    if (! readOnly && ! lock->isLocked())
    {
        std::cerr << "zento8: " << lock->getErrorMessage() << "\n";
        return;
    }

    resolver.onLanguageChanged();
    service = std::make_unique<padkit::service::PadkitService>();
    console = std::make_unique<ConsoleUserInterface>();
    service->setMessageResolver (&resolver);
    service->setUserInterface (console.get());

    // Without the lock another program may be writing the data set: a reader
    // must never save over it (a missing model.json would otherwise be
    // written, and WAV files it does not know of cleaned away).
    if (readOnly)
    {
        readOnlyGate.close();
        service->getDataSet().getModel()->setSaveGate (&readOnlyGate);
        service->getDataSet().getBankCollection()->setSaveGate (&readOnlyGate);
    }
    browseVM = std::make_unique<padkit::browse::BrowseViewModel> (*service);
    bankVM = std::make_unique<padkit::bank::BankViewModel> (*service);
    slotVM = std::make_unique<padkit::slot::SlotViewModel> (*service);
    slotPadVM = std::make_unique<padkit::slot::SlotPadViewModel> (*service);
    slotDetailVM = std::make_unique<padkit::slot_detail::SlotDetailViewModel> (*service);

    service->setBrowseVM (browseVM.get());
    service->setBankVM (bankVM.get());
    service->setSlotVM (slotVM.get());
    service->setSlotPadVM (slotPadVM.get());
    service->setSlotDetailVM (slotDetailVM.get());
    ready = true;

    // A reader saves nothing: once the set is open, writers need not wait for it.
    if (readOnly)
        lock.reset();

    warnAboutKeptFiles();
}

bool EditSession::warnAboutKeptFiles()
{
    const auto kept = service->getDataSet().getKeptUnreadableFiles();

    for (const auto& file : kept)
        std::cerr << "zento8: warning: " << padkit::dataset::PdkDataSetImpl::describeKeptFile (file) << "\n";

    if (! kept.isEmpty())
        std::cerr << "zento8: recover what you need from the kept file, then move it out of the data folder\n";

    return ! kept.isEmpty();
}

int EditSession::finish (int commandStatus)
{
    if (service == nullptr || readOnlySession)
        return commandStatus;

    settle();
    const auto saved = service->getDataSet().saveAll();

    if (saved.failed())
    {
        std::cerr << "zento8: " << padkit::dataset::PdkDataSetImpl::describeSaveFailure (saved) << "\n";
        return 1;
    }

    if (commandStatus == 0 && ! service->getDataSet().getKeptUnreadableFiles().isEmpty())
        return needsAttentionStatus;

    return commandStatus;
}

EditSession::~EditSession()
{
    if (service == nullptr)
        return;

    settle();

    // The records write their pending changes as they go.
    service.reset();
    slotDetailVM.reset();
    slotPadVM.reset();
    slotVM.reset();
    bankVM.reset();
    browseVM.reset();
}

void EditSession::settle()
{
    // Messages run in the order they were posted: once one posted now has
    // run, every change message posted before it has reached the records,
    // however slowly this machine runs.
    auto done = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([done]
                                     { *done = true; });

    // One message at a time: a loop that runs for a fixed time would keep
    // every command waiting that long after its last message has run.
    const auto giveUpAt = juce::Time::getMillisecondCounter() + 10000;

    while (! *done && juce::Time::getMillisecondCounter() < giveUpAt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
}
} // namespace cli
