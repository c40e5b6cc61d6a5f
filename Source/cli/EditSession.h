#pragma once

#include "common/ProjectLock.h"
#include "padkit/bank/BankViewModel.h"
#include "padkit/browse/BrowseViewModel.h"
#include "padkit/dataset/SaveGate.h"
#include "padkit/service/MessageResolver.h"
#include "padkit/service/PadkitService.h"
#include "padkit/slot/SlotPadViewModel.h"
#include "padkit/slot/SlotViewModel.h"
#include "padkit/slot_detail/SlotDetailViewModel.h"

#include <juce_events/juce_events.h>

namespace cli
{
/** The editor without its views: the service on the project folder, wired to
    its view models as the application wires them, under the project lock.
    Errors the service reports are printed instead of shown as bubbles. */
class EditSession
{
public:
    /** With readOnly, nothing is saved; the lock is taken while the set is
        opened when it is free (so that interrupted work is recovered and
        leftovers removed first), never waited for, and released at once. */
    explicit EditSession (bool readOnly = false);
    ~EditSession();

    /** False when the lock could not be taken; the reason is printed. */
    bool isReady() const noexcept { return ready; }

    padkit::service::PadkitService& getService() noexcept { return *service; }
    padkit::bank::BankViewModel& getBankVM() noexcept { return *bankVM; }
    padkit::slot::SlotViewModel& getSlotVM() noexcept { return *slotVM; }
    padkit::browse::BrowseViewModel& getBrowseVM() noexcept { return *browseVM; }

    /** Lets queued change messages reach the records, so that they save. */
    void settle();

    /** Ends a changing command: writes every pending change and turns the
        command's status into the tool's exit status. A change that could not
        be written is a failure (1), never a success; while a stored file is
        kept aside as unreadable, a successful change ends with status 3, so
        scripts notice that the data set needs the user. */
    int finish (int commandStatus);

    /** Prints a warning for every stored file kept aside as unreadable; true
        when there is one. */
    bool warnAboutKeptFiles();

    /** The exit status of a change that went through while the data set needs the user. */
    static constexpr int needsAttentionStatus = 3;

private:
    class ConsoleUserInterface;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::unique_ptr<common::ProjectLock> lock;
    padkit::dataset::SaveGate readOnlyGate; // closed in a read-only session; outlives the records
    padkit::service::MessageResolver resolver;
    std::unique_ptr<ConsoleUserInterface> console;
    std::unique_ptr<padkit::service::PadkitService> service;
    std::unique_ptr<padkit::browse::BrowseViewModel> browseVM;
    std::unique_ptr<padkit::bank::BankViewModel> bankVM;
    std::unique_ptr<padkit::slot::SlotViewModel> slotVM;
    std::unique_ptr<padkit::slot::SlotPadViewModel> slotPadVM;
    std::unique_ptr<padkit::slot_detail::SlotDetailViewModel> slotDetailVM;
    bool ready = false;
    bool readOnlySession = false;

    JUCE_DECLARE_NON_COPYABLE (EditSession)
};
} // namespace cli
