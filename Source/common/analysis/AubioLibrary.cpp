#include "common/analysis/AubioLibrary.h"

namespace common::analysis
{
namespace
{
    template <typename Function>
    void lookUp (const sndxfrm::DynamicLibraryHandle& library, Function& function, const char* name)
    {
        function = reinterpret_cast<Function> (library.getProcedure (name));
    }
} // namespace

bool AubioLibrary::Functions::isComplete() const noexcept
{
    return newPvoc != nullptr && deletePvoc != nullptr && pvocDo != nullptr && newSpecdesc != nullptr
           && deleteSpecdesc != nullptr && specdescDo != nullptr && newFvec != nullptr && deleteFvec != nullptr
           && newCvec != nullptr && deleteCvec != nullptr;
}

AubioLibrary& AubioLibrary::getInstance()
{
    // Never deleted, and the library never unloaded once loaded: FFTW keeps
    // its plans in memory of its own, which unloading would strand (and the
    // next estimate would only load it again).
    static auto* instance = new AubioLibrary();
    return *instance;
}

AubioLibrary::Functions AubioLibrary::acquire()
{
    const juce::ScopedLock sl (lock);
    Functions f;

    if (! loadDynamicLibrary (libraryName))
        return f;

    if (! pinned)
        pinned = loadDynamicLibrary (libraryName);

    lookUp (*this, f.newPvoc, "new_aubio_pvoc");
    lookUp (*this, f.deletePvoc, "del_aubio_pvoc");
    lookUp (*this, f.pvocDo, "aubio_pvoc_do");
    lookUp (*this, f.newSpecdesc, "new_aubio_specdesc");
    lookUp (*this, f.deleteSpecdesc, "del_aubio_specdesc");
    lookUp (*this, f.specdescDo, "aubio_specdesc_do");
    lookUp (*this, f.newFvec, "new_fvec");
    lookUp (*this, f.deleteFvec, "del_fvec");
    lookUp (*this, f.newCvec, "new_cvec");
    lookUp (*this, f.deleteCvec, "del_cvec");

    if (! f.isComplete())
    {
        releaseDynamicLibrary();
        return {};
    }

    return f;
}

void AubioLibrary::release()
{
    releaseDynamicLibrary();
}
} // namespace common::analysis
