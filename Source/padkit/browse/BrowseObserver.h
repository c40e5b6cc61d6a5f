/*
 * Declares the four callbacks through which the browse view model pushes the bank collection to
 * the page: a full load, an entry change, a rename and a selection.
 */
#pragma once

#include "padkit/browse/BankInfoData.h"

#include <vector>

namespace padkit::browse
{
class BrowseObserver
{
public:
    virtual ~BrowseObserver() = default;

    virtual void onCollectionLoaded (const std::vector<BankInfoData>& entries) = 0;
    virtual void onCollectionChanged (int idx, const juce::String& name, double timeSec) = 0;
    virtual void onCollectionNameChanged (int idx, const juce::String& name) = 0;
    virtual void onCollectionSelected (int idx) = 0;
};
} // namespace padkit::browse
