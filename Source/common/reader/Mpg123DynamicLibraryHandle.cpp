/*
 * Loads libmpg123 by file name at run time and resolves, by symbol name, the ten entry points a
 * decoder needs. A single handle from getInstance serves the program, and its lock serialises
 * loading. Loading counts as successful only when the library opens and mpg123_init returns
 * MPG123_OK; otherwise the library is released again at once. A caller fetches the pointers with
 * getFunctions and can tell from isComplete whether every symbol was found.
 */
#include "common/reader/Mpg123DynamicLibraryHandle.h"

namespace sndxfrm
{
const char* const MPG123_LIBRARY_NAME = "libmpg123.so.0";

namespace
{
    // Stores whatever getProcedure returns for the name, converted to the pointer's exact type;
    // the function signature must match the library's declaration.
    template <typename Function>
    void lookUp (const DynamicLibraryHandle& library, Function& function, const char* name)
    {
        function = reinterpret_cast<Function> (library.getProcedure (name));
    }
} // namespace

bool Mpg123DynamicLibraryHandle::Functions::isComplete() const noexcept
{
    // True only when all ten pointers were found; one missing symbol makes the whole set unusable.
    return init != nullptr && newHandle != nullptr && param != nullptr && formatNone != nullptr
           && format != nullptr && openFeed != nullptr && feed != nullptr && decodeFrame != nullptr
           && errcode != nullptr && deleteHandle != nullptr;
}

Mpg123DynamicLibraryHandle& Mpg123DynamicLibraryHandle::getInstance()
{
    // Built once, on first call, and shared by every caller for the rest of the run.
    static Mpg123DynamicLibraryHandle instance;
    return instance;
}

juce::String Mpg123DynamicLibraryHandle::getMpg123LibraryName()
{
    return MPG123_LIBRARY_NAME;
}

bool Mpg123DynamicLibraryHandle::loadMpg123DynamicLibrary()
{
    const juce::ScopedLock sl (lock);

    if (! loadDynamicLibrary (getMpg123LibraryName()))
        return false;

    const auto functions = getFunctions();

    // Loading is undone when mpg123_init is missing or fails, so a false return never leaves the
    // library held by this call.
    if (functions.init == nullptr || functions.init() != MPG123_OK)
    {
        releaseDynamicLibrary();
        return false;
    }

    return true;
}

void Mpg123DynamicLibraryHandle::freeLibrary()
{
    releaseDynamicLibrary();
}

Mpg123DynamicLibraryHandle::Functions Mpg123DynamicLibraryHandle::getFunctions() const
{
    // Every lookup runs anew on each call; the returned set is a copy and does not change if the
    // library is later released.
    Functions f;
    lookUp (*this, f.init, "mpg123_init");
    lookUp (*this, f.newHandle, "mpg123_new");
    lookUp (*this, f.param, "mpg123_param");
    lookUp (*this, f.formatNone, "mpg123_format_none");
    lookUp (*this, f.format, "mpg123_format");
    lookUp (*this, f.openFeed, "mpg123_open_feed");
    lookUp (*this, f.feed, "mpg123_feed");
    lookUp (*this, f.decodeFrame, "mpg123_decode_frame");
    lookUp (*this, f.errcode, "mpg123_errcode");
    lookUp (*this, f.deleteHandle, "mpg123_delete");
    return f;
}
} // namespace sndxfrm
