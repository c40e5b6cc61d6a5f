/*
 * Keeps the bank list's state for the views and forwards their actions to the mediator. The update
 * methods take bank data and copy each bank's name and time into the array. When notify is set,
 * they tell every registered observer synchronously through the listener list. Each invoke method
 * builds a one-shot command on the mediator and executes it at once. A new observer is handed a
 * full snapshot as it registers, so it never waits for the next update.
 */
#include "padkit/bank/BankViewModel.h"

#include "common/ThreadRules.h"
#include "padkit/bank/AssignBankCmd.h"
#include "padkit/bank/ChangeBankNameCmd.h"
#include "padkit/bank/CopyBankCmd.h"
#include "padkit/bank/DeleteBankCmd.h"
#include "padkit/bank/PasteBankCmd.h"
#include "padkit/bank/SelectBankCmd.h"
#include "padkit/bank/SetFavoriteCmd.h"
#include "padkit/bank/ShowExportDialogCmd.h"
#include "padkit/bank/SwapBankCmd.h"
#include "padkit/service/BankTime.h"

namespace padkit::bank
{
namespace
{
    // Every index check in the model goes through the device limits, so an update whose index is
    // outside the bank range is dropped without notifying anyone.
    bool isBankIndex (int idx) { return padkit::dataset::DeviceLimits::isBankIndex (idx); }
} // namespace

BankViewModel::BankViewModel (padkit::service::IPadkitDataMediator& mediatorIn)
    : mediator (mediatorIn)
{
}

// Each call allocates a new snapshot object with favourite, selection and banks, so every observer
// receives one of its own.
std::unique_ptr<BankListInfoData> BankViewModel::makeInfo() const
{
    auto info = std::make_unique<BankListInfoData>();
    info->favoriteIdx = favoriteIdx;
    info->selectedIdx = selectedIdx;
    info->banks = banks;
    return info;
}

void BankViewModel::addObserver (BankObserver* observer)
{
    // Observers are views; they are registered, told and removed on the message thread.
    ZENTO_ASSERT_MESSAGE_THREAD;

    if (observer == nullptr)
        return;

    // juce::ListenerList adds an observer only once, but a repeated add still sends the snapshot
    // below again.
    observers.add (observer);
    // Sent right after registering, so a view created after the first load shows the current list
    // at once.
    observer->onBankLoaded (makeInfo());
}

void BankViewModel::removeObserver (BankObserver* observer)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    observers.remove (observer);
}

// Each invoke method constructs its command on the mediator and executes it immediately; nothing
// is queued or kept. The overloads without a name pass an empty String as the name argument.
void BankViewModel::invokeAssignBankCmd (const int& collectionIdx, const int& bankIdx) { AssignBankCmd (mediator, collectionIdx, bankIdx, {}).execute(); }
void BankViewModel::invokeAssignBankCmd (const int& collectionIdx, const int& bankIdx, const juce::String& name) { AssignBankCmd (mediator, collectionIdx, bankIdx, name).execute(); }
void BankViewModel::invokeSetFavoriteCmd (const int& bankIdx) { SetFavoriteCmd (mediator, bankIdx).execute(); }
void BankViewModel::invokeSelectBankCmd (const int& bankIdx) { SelectBankCmd (mediator, bankIdx).execute(); }
void BankViewModel::invokeSwapBankCmd (const int& fromIdx, const int& toIdx) { SwapBankCmd (mediator, fromIdx, toIdx).execute(); }
void BankViewModel::invokeDeleteBankCmd (const int& bankIdx) { DeleteBankCmd (mediator, bankIdx).execute(); }
void BankViewModel::invokeCopyBankCmd (const int& bankIdx) { CopyBankCmd (mediator, bankIdx).execute(); }
void BankViewModel::invokePasteCmd (const int& bankIdx) { PasteBankCmd (mediator, bankIdx, {}).execute(); }
void BankViewModel::invokePasteCmd (const int& bankIdx, const juce::String& name) { PasteBankCmd (mediator, bankIdx, name).execute(); }
void BankViewModel::invokeChangeBankNameCmd (const int& bankIdx, const juce::String& name) { ChangeBankNameCmd (mediator, bankIdx, name).execute(); }
void BankViewModel::invokeShowExportDialogCmd() { ShowExportDialogCmd (mediator).execute(); }

void BankViewModel::updateBankList (const padkit::dataset::PdkBankList& list, bool notify)
{
    for (int i = 0; i < padkit::dataset::DeviceLimits::numBanks; ++i)
    {
        // The size check keeps the lookup inside the list; a shorter list, or a null entry, ends
        // the loop below.
        auto* bank = i < list.size() ? list.getUnchecked (i) : nullptr;

        // A list without all 15 banks is incomplete: keep what was read, tell nobody.
        if (bank == nullptr)
            return;

        // For a list of 10 banks, banks 0 to 9 are overwritten and the early return at index 10
        // skips the notification, so observers keep showing the old list while the model already
        // holds the new entries.
        banks[(size_t) i] = { bank->getBankName(), padkit::service::getBankTimeSec (bank) };
    }

    // Observers get a whole new snapshot rather than per-bank notices; makeInfo runs once per
    // observer.
    if (notify)
        observers.call ([this] (BankObserver& o)
                        { o.onBankLoaded (makeInfo()); });
}

void BankViewModel::updateBank (const padkit::dataset::PdkBank* bank, const int& idx, bool notify)
{
    // A null bank or an index outside the range leaves both the model and the observers untouched.
    if (bank == nullptr || ! isBankIndex (idx))
        return;

    auto& row = banks[(size_t) idx];
    row = { bank->getBankName(), padkit::service::getBankTimeSec (bank) };

    // The lambda captures row and idx by reference, which holds because the listener list calls
    // every observer before this method returns.
    if (notify)
        observers.call ([&] (BankObserver& o)
                        { o.onBankChanged (idx, row.name, row.timeSec); });
}

void BankViewModel::updateBankName (const juce::String& name, const int& idx, bool notify)
{
    if (! isBankIndex (idx))
        return;

    banks[(size_t) idx].name = name;

    // With notify false the value is stored, but no observer hears of it until a later notice or
    // snapshot.
    if (notify)
        observers.call ([&] (BankObserver& o)
                        { o.onBankNameChanged (idx, name); });
}

void BankViewModel::updateBankTime (const double& seconds, const int& idx, bool notify)
{
    if (! isBankIndex (idx))
        return;

    banks[(size_t) idx].timeSec = seconds;

    if (notify)
        observers.call ([&] (BankObserver& o)
                        { o.onBankTimeChanged (idx, seconds); });
}

void BankViewModel::updateFavoriteIdx (const int& idx, bool notify)
{
    if (! isBankIndex (idx))
        return;

    // There is no check against the current value, so setting the same favourite again still
    // notifies every observer; the selection below behaves the same.
    favoriteIdx = idx;

    if (notify)
        observers.call ([&] (BankObserver& o)
                        { o.onFavoriteChanged (idx); });
}

void BankViewModel::updateSelectedIdx (const int& idx, bool notify)
{
    if (! isBankIndex (idx))
        return;

    selectedIdx = idx;

    if (notify)
        observers.call ([&] (BankObserver& o)
                        { o.onBankSelected (idx); });
}
} // namespace padkit::bank
