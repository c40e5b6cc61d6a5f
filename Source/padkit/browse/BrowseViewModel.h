#pragma once

#include "padkit/browse/BrowseObserver.h"
#include "padkit/browse/IBrowseCommandDispatcher.h"
#include "padkit/dataset/PdkBankCollection.h"
#include "padkit/service/IPadkitDataMediator.h"

namespace padkit::browse
{
/** The state of the bank collection page: one entry per saved bank. */
class BrowseViewModel : public IBrowseCommandDispatcher
{
public:
    explicit BrowseViewModel (padkit::service::IPadkitDataMediator& mediator);

    /** Registers the observer once and sends it the whole collection. */
    void addObserver (BrowseObserver* observer);
    void removeObserver (BrowseObserver* observer);

    void invokeAddBankCmd (const int& bankIdx) override;
    void invokeAddBankCmd (const int& bankIdx, const int& collectionIdx) override;
    void invokeAddBankCmd (const int& bankIdx, const juce::String& name) override;
    void invokeInsertBankCmd (const int& fromIdx, const int& toIdx) override;
    void invokeDeleteBankCmd (const int& collectionIdx) override;
    void invokeChangeBankNameCmd (const int& collectionIdx, const juce::String& name) override;

    void updateCollectionAll (const padkit::dataset::PdkBankCollection* collection, bool notify);
    /** Appends (idx == size), replaces (idx < size) or, for a null bank, removes. */
    void updateCollection (const padkit::dataset::PdkBank* bank, const int& idx, bool notify);
    void updateBankName (const juce::String& name, const int& idx, bool notify);
    void updateSelectedIdx (const int& idx, bool notify);

    const std::vector<BankInfoData>& getEntries() const noexcept { return entries; }

private:
    juce::ListenerList<BrowseObserver> observers;
    padkit::service::IPadkitDataMediator& mediator;
    std::vector<BankInfoData> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowseViewModel)
};
} // namespace padkit::browse
