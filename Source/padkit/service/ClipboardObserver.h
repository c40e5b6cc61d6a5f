#pragma once

#include <juce_core/juce_core.h>

namespace padkit::service
{
/** What the clipboard holds: kind 0 empty, 1 bank, 2 slot, and the item's name. */
struct ClipboardInfoData
{
    int kind = 0;
    juce::String name;
};

/** Implemented by views that show paste targets. */
class ClipboardObserver
{
public:
    virtual ~ClipboardObserver() = default;
    virtual void onClipboardChanged (ClipboardInfoData info) = 0;
};
} // namespace padkit::service
