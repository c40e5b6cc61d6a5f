#pragma once

#include "padkit/dataset/DeviceLimits.h"

#include <juce_core/juce_core.h>

namespace padkit::service
{
/** What the clipboard holds: a padkit::dataset::ClipboardKind as int, and the item's name. */
struct ClipboardInfoData
{
    int kind = (int) padkit::dataset::ClipboardKind::empty;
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
