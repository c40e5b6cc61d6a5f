#pragma once

#include <juce_core/juce_core.h>

namespace sndxfrm
{
/** A reference-counted handle of one shared library, loaded from beside the
    executable first and then by name. Loading and releasing are serialised. */
class DynamicLibraryHandle
{
public:
    DynamicLibraryHandle() = default;
    virtual ~DynamicLibraryHandle();

    /** Loads the library on the first call and counts every successful call;
        false (count unchanged) when it cannot be loaded. */
    bool loadDynamicLibrary (const juce::String& libraryName);

    /** Drops one reference; the library is unloaded when none is left. */
    void releaseDynamicLibrary();

    /** The address of the named symbol, or null when not loaded or not found. */
    void* getProcedure (const juce::String& name) const;

    bool isLoaded() const;
    int getReferenceCount() const;

protected:
    void* handle = nullptr;
    int32_t refCount = 0;
    juce::CriticalSection lock;

private:
    JUCE_DECLARE_NON_COPYABLE (DynamicLibraryHandle)
};
} // namespace sndxfrm
