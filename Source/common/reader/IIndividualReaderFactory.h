#pragma once

#include "common/reader/AbstractReader.h"

namespace sndxfrm
{
/** Makes the reader of one format for paths with the format's extensions. */
class IIndividualReaderFactory
{
public:
    virtual ~IIndividualReaderFactory() = default;

    /** A new, unopened reader when the path ends (in any case) with one of the
        factory's extensions, otherwise null. The caller owns the result. */
    virtual AbstractReader* createReaderFor (const juce::String& path) const = 0;

    /** True when the path ends, compared without regard to case, with one of the extensions. */
    static bool pathHasExtension (const juce::String& path, std::initializer_list<const char*> extensions)
    {
        for (auto* ext : extensions)
            if (path.endsWithIgnoreCase (ext))
                return true;

        return false;
    }
};
} // namespace sndxfrm
