/*
 * Declares the model behind the bank list. It implements the dispatcher interface by turning each
 * action into a mediator command. It also holds the copy of the banks, the favourite and the
 * selection that its update methods fill and that observers receive. Views register as observers,
 * get a snapshot on registration and change notices afterwards.
 */
#pragma once

#include "padkit/bank/BankObserver.h"
#include "padkit/bank/IBankCommandDispatcher.h"
#include "padkit/dataset/PdkBankList.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::bank
{
/** The state of the bank list: the 15 banks, the favourite and the selected
    bank, which is the bank every slot operation acts on. */
class BankViewModel : public IBankCommandDispatcher
{
public:
    explicit BankViewModel (padkit::service::IPadkitDataMediator& mediator);

    void addObserver (BankObserver* observer);
    void removeObserver (BankObserver* observer);
    int getSelectedIdx() const noexcept { return selectedIdx; }
    int getFavoriteIdx() const noexcept { return favoriteIdx; }
    // Uses at(), so an index outside the array throws std::out_of_range instead of reading past
    // the end.
    const BankInfoData& getBank (int idx) const { return banks.at ((size_t) idx); }

    void invokeAssignBankCmd (const int& collectionIdx, const int& bankIdx) override;
    void invokeAssignBankCmd (const int& collectionIdx, const int& bankIdx, const juce::String& name) override;
    void invokeSetFavoriteCmd (const int& bankIdx) override;
    void invokeSelectBankCmd (const int& bankIdx) override;
    void invokeSwapBankCmd (const int& fromIdx, const int& toIdx) override;
    void invokeDeleteBankCmd (const int& bankIdx) override;
    void invokeCopyBankCmd (const int& bankIdx) override;
    void invokePasteCmd (const int& bankIdx) override;
    void invokePasteCmd (const int& bankIdx, const juce::String& name) override;
    void invokeChangeBankNameCmd (const int& bankIdx, const juce::String& name) override;
    void invokeShowExportDialogCmd() override;

    void updateBankList (const padkit::dataset::PdkBankList& list, bool notify);
    void updateBank (const padkit::dataset::PdkBank* bank, const int& idx, bool notify);
    void updateBankName (const juce::String& name, const int& idx, bool notify);
    void updateBankTime (const double& seconds, const int& idx, bool notify);
    void updateFavoriteIdx (const int& idx, bool notify);
    void updateSelectedIdx (const int& idx, bool notify);

private:
    std::unique_ptr<BankListInfoData> makeInfo() const;

    // Called synchronously by the update methods, so every observer runs inside the update call.
    juce::ListenerList<BankObserver> observers;
    // Held by reference: the mediator must outlive the model and every command it builds.
    padkit::service::IPadkitDataMediator& mediator;
    // Both indices start at the first bank and change only through the index-checked update
    // methods.
    int favoriteIdx = 0;
    int selectedIdx = 0;
    // Default-constructed entries until the first complete bank list or single-bank update
    // arrives.
    std::array<BankInfoData, padkit::dataset::DeviceLimits::numBanks> banks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankViewModel)
};
} // namespace padkit::bank
