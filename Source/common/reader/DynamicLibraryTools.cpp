/*
 * Wraps dlopen, dlclose and dlsym, refusing empty paths, null handles and empty names before they
 * reach the loader.
 */
#include "common/reader/DynamicLibraryTools.h"

#include <dlfcn.h>

namespace sndxfrm
{
void* DynamicLibraryTools::loadDynamicLibrary (const juce::String& path)
{
    if (path.isEmpty())
        return nullptr;

    // RTLD_NOW resolves all symbols at once, so an incomplete library fails here rather than at a
    // later call.
    return ::dlopen (path.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
}

void DynamicLibraryTools::freeDynamicLibrary (void* handle)
{
    if (handle != nullptr)
        ::dlclose (handle);
}

void* DynamicLibraryTools::getProcedureEntryPoint (void* handle, const juce::String& name)
{
    if (handle == nullptr || name.isEmpty())
        return nullptr;

    return ::dlsym (handle, name.toRawUTF8());
}
} // namespace sndxfrm
