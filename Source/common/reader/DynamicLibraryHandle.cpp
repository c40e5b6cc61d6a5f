/*
 * Counts the loads of one shared library under a lock: only the first load opens it, from beside
 * the executable or else by name, and the last release closes it.
 */
#include "common/reader/DynamicLibraryHandle.h"

#include "common/reader/DynamicLibraryTools.h"

namespace sndxfrm
{
// Closes the library whatever the count is, so addresses taken through getProcedure must not be
// used after the handle is destroyed.
DynamicLibraryHandle::~DynamicLibraryHandle()
{
    const juce::ScopedLock sl (lock);

    if (handle != nullptr)
        DynamicLibraryTools::freeDynamicLibrary (handle);

    handle = nullptr;
    refCount = 0;
}

bool DynamicLibraryHandle::loadDynamicLibrary (const juce::String& libraryName)
{
    const juce::ScopedLock sl (lock);

    // Later calls only add to the count, even when they pass another name.
    if (refCount == 0)
    {
        // A library shipped beside the executable wins over the system's.
        const auto sibling = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                 .getSiblingFile (libraryName);

        handle = DynamicLibraryTools::loadDynamicLibrary (sibling.getFullPathName());

        if (handle == nullptr)
            handle = DynamicLibraryTools::loadDynamicLibrary (libraryName);

        if (handle == nullptr)
            return false;
    }

    ++refCount;
    return true;
}

void DynamicLibraryHandle::releaseDynamicLibrary()
{
    const juce::ScopedLock sl (lock);

    // Extra releases stop at zero, so an unmatched release after the last one does nothing.
    if (refCount > 0)
        --refCount;

    if (refCount == 0 && handle != nullptr)
    {
        DynamicLibraryTools::freeDynamicLibrary (handle);
        handle = nullptr;
    }
}

void* DynamicLibraryHandle::getProcedure (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    // With no library loaded the handle is null and this yields null.
    return DynamicLibraryTools::getProcedureEntryPoint (handle, name);
}

bool DynamicLibraryHandle::isLoaded() const
{
    const juce::ScopedLock sl (lock);
    return handle != nullptr;
}

int DynamicLibraryHandle::getReferenceCount() const
{
    const juce::ScopedLock sl (lock);
    return refCount;
}
} // namespace sndxfrm
