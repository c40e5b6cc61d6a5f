#pragma once

#include "common/reader/DynamicLibraryHandle.h"

#include <mpg123.h>

namespace sndxfrm
{
/** Name of libmpg123 as the loader finds it, beside the executable or on the
    system's library path. */
extern const char* const MPG123_LIBRARY_NAME;

/** The program's one handle of libmpg123, loaded at run time so that MP3
    support is optional: without the library, MP3 files fall through to the
    next reader. Every function is looked up by name.
*/
class Mpg123DynamicLibraryHandle : public DynamicLibraryHandle
{
public:
    /** The functions a reader calls, looked up by name in the loaded library.
        They stay valid while the reader holds its reference. */
    struct Functions
    {
        int (*init)() = nullptr;
        mpg123_handle* (*newHandle) (const char*, int*) = nullptr;
        int (*param) (mpg123_handle*, enum mpg123_parms, long, double) = nullptr;
        int (*formatNone) (mpg123_handle*) = nullptr;
        int (*format) (mpg123_handle*, long, int, int) = nullptr;
        int (*openFeed) (mpg123_handle*) = nullptr;
        int (*feed) (mpg123_handle*, const unsigned char*, size_t) = nullptr;
        int (*decodeFrame) (mpg123_handle*, off_t*, unsigned char**, size_t*) = nullptr;
        int (*errcode) (mpg123_handle*) = nullptr;
        void (*deleteHandle) (mpg123_handle*) = nullptr;

        bool isComplete() const noexcept;
    };

    static Mpg123DynamicLibraryHandle& getInstance();
    static juce::String getMpg123LibraryName();

    /** Takes a reference on the library and initialises it; false (and no
        reference kept) when it cannot be loaded or initialised. */
    bool loadMpg123DynamicLibrary();

    /** Drops one reference; unloads the library with the last one. */
    void freeLibrary();

    /** Looks every function up by name; incomplete when not loaded. */
    Functions getFunctions() const;

private:
    Mpg123DynamicLibraryHandle() = default;
};
} // namespace sndxfrm
