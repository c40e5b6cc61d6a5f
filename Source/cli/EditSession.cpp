#include "cli/EditSession.h"

#include "common/AppConstants.h"

#include <iostream>

namespace cli
{
class EditSession::ConsoleService : public padkit::service::PadkitService
{
public:
    explicit ConsoleService (const padkit::service::MessageResolver& r)
        : resolver (r)
    {
    }

    void sendErrorMessage (padkit::service::ErrorCode code, padkit::ui::MessageType type) override
    {
        std::cerr << "zento8: " << (type == padkit::ui::MessageType::Warning ? "warning: " : "")
                  << resolver.getErrorMessage (code) << "\n";
    }

private:
    const padkit::service::MessageResolver& resolver;
};

EditSession::EditSession (bool readOnly)
{
    const auto projectFolder = common::AppConstants::getProjectDir();

    if (! readOnly)
    {
        lock = std::make_unique<common::ProjectLock> (projectFolder);

        if (! lock->isLocked())
        {
            std::cerr << "zento8: " << lock->getErrorMessage() << "\n";
            return;
        }
    }

    resolver.onLanguageChanged();
    service = std::make_unique<ConsoleService> (resolver);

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
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace cli
