#pragma once

#include <juce_core/juce_core.h>

namespace sndxfrm
{
/** Thin wrappers of the platform's shared-library loader. */
class DynamicLibraryTools
{
public:
    /** Loads the library at the path (or by name through the loader's search
        path); null when it cannot be loaded. */
    static void* loadDynamicLibrary (const juce::String& path);

    static void freeDynamicLibrary (void* handle);

    /** The address of the named symbol, or null. */
    static void* getProcedureEntryPoint (void* handle, const juce::String& name);

private:
    DynamicLibraryTools() = delete;
};
} // namespace sndxfrm
