/*
 * Declares the bank list's actions as pure virtual calls, so the view can send commands without
 * knowing the model that carries them out.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace padkit::bank
{
/** The actions of the bank list. */
class IBankCommandDispatcher
{
public:
    // Virtual, so an implementation can be destroyed through this interface.
    virtual ~IBankCommandDispatcher() = default;

    virtual void invokeAssignBankCmd (const int& collectionIdx, const int& bankIdx) = 0;
    // The named overloads of assign and paste carry the name the bank is to take.
    virtual void invokeAssignBankCmd (const int& collectionIdx, const int& bankIdx, const juce::String& name) = 0;
    virtual void invokeSetFavoriteCmd (const int& bankIdx) = 0;
    virtual void invokeSelectBankCmd (const int& bankIdx) = 0;
    virtual void invokeSwapBankCmd (const int& fromIdx, const int& toIdx) = 0;
    virtual void invokeDeleteBankCmd (const int& bankIdx) = 0;
    virtual void invokeCopyBankCmd (const int& bankIdx) = 0;
    virtual void invokePasteCmd (const int& bankIdx) = 0;
    virtual void invokePasteCmd (const int& bankIdx, const juce::String& name) = 0;
    virtual void invokeChangeBankNameCmd (const int& bankIdx, const juce::String& name) = 0;
    virtual void invokeShowExportDialogCmd() = 0;
};
} // namespace padkit::bank
