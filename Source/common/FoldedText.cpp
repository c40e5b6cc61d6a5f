#include "common/FoldedText.h"

#include <utf8proc.h>

namespace common
{
juce::String FoldedText::fold (const juce::String& text)
{
    if (text.isEmpty())
        return {};

    utf8proc_uint8_t* folded = nullptr;
    const auto options = (utf8proc_option_t) (UTF8PROC_STABLE | UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK | UTF8PROC_CASEFOLD);
    const auto length = utf8proc_map (reinterpret_cast<const utf8proc_uint8_t*> (text.toRawUTF8()), (utf8proc_ssize_t) text.getNumBytesAsUTF8(), &folded, options);

    // Text utf8proc cannot read (it came from a String, so this is unlikely)
    // is still matched, by the framework's lower case.
    if (length < 0 || folded == nullptr)
    {
        std::free (folded);
        return text.toLowerCase();
    }

    juce::String result (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (folded)), (size_t) length);
    std::free (folded);
    return result;
}

bool FoldedText::contains (const juce::String& name, const juce::String& foldedQuery)
{
    return foldedQuery.isEmpty() || fold (name).contains (foldedQuery);
}
} // namespace common
