/*
 * An interface of pure virtual commands for the bank collection page: adding a bank by index
 * alone, with a collection index or with a name, and moving, deleting and renaming entries.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace padkit::browse
{
/** The actions of the bank collection page. */
class IBrowseCommandDispatcher
{
public:
    virtual ~IBrowseCommandDispatcher() = default;

    virtual void invokeAddBankCmd (const int& bankIdx) = 0;
    virtual void invokeAddBankCmd (const int& bankIdx, const int& collectionIdx) = 0;
    virtual void invokeAddBankCmd (const int& bankIdx, const juce::String& name) = 0;
    virtual void invokeInsertBankCmd (const int& fromIdx, const int& toIdx) = 0;
    virtual void invokeDeleteBankCmd (const int& collectionIdx) = 0;
    virtual void invokeChangeBankNameCmd (const int& collectionIdx, const juce::String& name) = 0;
};
} // namespace padkit::browse
