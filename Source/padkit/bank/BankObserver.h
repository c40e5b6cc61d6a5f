/*
 * Declares the callbacks a bank list view receives: one full load of the bank list, then updates
 * addressed by bank index to a row, its name, its time, the favourite and the selection.
 */
#pragma once

#include "padkit/bank/BankInfoData.h"

#include <memory>

namespace padkit::bank
{
class BankObserver
{
public:
    virtual ~BankObserver() = default;

    virtual void onBankLoaded (const std::unique_ptr<BankListInfoData>& info) = 0;
    virtual void onBankChanged (int idx, const juce::String& name, double timeSec) = 0;
    virtual void onBankNameChanged (int idx, const juce::String& name) = 0;
    virtual void onBankTimeChanged (int idx, double timeSec) = 0;
    virtual void onFavoriteChanged (int idx) = 0;
    virtual void onBankSelected (int idx) = 0;
};
} // namespace padkit::bank
