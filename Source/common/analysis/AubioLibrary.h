#pragma once

#include "common/reader/DynamicLibraryHandle.h"

#include <aubio/aubio.h>

namespace common::analysis
{
/** The program's one handle of libaubio, loaded when a tempo is first
    estimated rather than at start: with its dependencies (FFmpeg's libraries
    among them) it is a hundred libraries that most sessions never need, as
    for the decoders. Every function is looked up by name. */
class AubioLibrary : public sndxfrm::DynamicLibraryHandle
{
public:
    /** The functions the tempo estimate calls; valid while a reference is held. */
    struct Functions
    {
        aubio_pvoc_t* (*newPvoc) (uint_t, uint_t) = nullptr;
        void (*deletePvoc) (aubio_pvoc_t*) = nullptr;
        void (*pvocDo) (aubio_pvoc_t*, const fvec_t*, cvec_t*) = nullptr;
        aubio_specdesc_t* (*newSpecdesc) (const char_t*, uint_t) = nullptr;
        void (*deleteSpecdesc) (aubio_specdesc_t*) = nullptr;
        void (*specdescDo) (aubio_specdesc_t*, const cvec_t*, fvec_t*) = nullptr;
        fvec_t* (*newFvec) (uint_t) = nullptr;
        void (*deleteFvec) (fvec_t*) = nullptr;
        cvec_t* (*newCvec) (uint_t) = nullptr;
        void (*deleteCvec) (cvec_t*) = nullptr;

        bool isComplete() const noexcept;
    };

    /** The library's name as the loader finds it, beside the executable or on the library path. */
    static constexpr const char* libraryName = "libaubio.so.5";

    static AubioLibrary& getInstance();

    /** Takes a reference and looks every function up; incomplete (and no
        reference kept) when the library cannot be loaded. */
    Functions acquire();

    /** Drops a reference acquire() took. The library stays loaded for the
        rest of the run once it was loaded. */
    void release();

private:
    AubioLibrary() = default;

    bool pinned = false;
};
} // namespace common::analysis
