#include "padkit/dataset/DataSetErrors.h"

namespace padkit::dataset
{
const juce::String ErrorUnspecified ("unspecified");
const juce::String ErrorCopy ("copy");
const juce::String ErrorNotFound ("notfound");
const juce::String ErrorInvalidFormat ("invalidformat");
const juce::String ErrorCancelled ("cancelled");
const juce::String ErrorUnsafeDrive ("unsafedrive");
} // namespace padkit::dataset
