#include "common/reader/AvLibraries.h"

#include <juce_core/juce_core.h>

#include <dlfcn.h>
#include <mutex>

namespace sndxfrm
{
namespace
{
    // The handles are never closed: the functions stay valid for the life
    // of the process, also during its static destruction.
    void* openLibrary (const char* base, int major)
    {
        const auto name = juce::String (base) + ".so." + juce::String (major);
        return dlopen (name.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    }

    template <typename Function>
    bool lookUp (void* library, Function& function, const char* name)
    {
        function = reinterpret_cast<Function> (dlsym (library, name));
        return function != nullptr;
    }

    struct State
    {
        std::mutex mutex;
        AvLibraries functions;
        bool codecsTried = false, codecsLoaded = false;
        bool formatsTried = false, formatsLoaded = false;

        bool loadCodecs()
        {
            if (! codecsTried)
            {
                codecsTried = true;
                auto* util = openLibrary ("libavutil", LIBAVUTIL_VERSION_MAJOR);
                auto* codec = util != nullptr ? openLibrary ("libavcodec", LIBAVCODEC_VERSION_MAJOR) : nullptr;
                bool ok = codec != nullptr;

#define ZENTO_AV_LOOKUP_UTIL(name) ok = ok && lookUp (util, functions.name, #name);
#define ZENTO_AV_LOOKUP_CODEC(name) ok = ok && lookUp (codec, functions.name, #name);
                ZENTO_AVUTIL_FUNCTIONS (ZENTO_AV_LOOKUP_UTIL)
                ZENTO_AVCODEC_FUNCTIONS (ZENTO_AV_LOOKUP_CODEC)
#undef ZENTO_AV_LOOKUP_UTIL
#undef ZENTO_AV_LOOKUP_CODEC

                codecsLoaded = ok;

                if (ok)
                {
                    // Damaged packets become silence and are reported by the
                    // callers; the libraries' own complaints on standard error
                    // would only repeat that. And no single allocation of theirs
                    // may exceed this, whatever a hostile header asks for: real
                    // files need a fraction of it.
                    functions.av_log_set_level (AV_LOG_QUIET);
                    functions.av_max_alloc (64u << 20);
                }
            }

            return codecsLoaded;
        }

        bool loadFormats()
        {
            if (! loadCodecs())
                return false;

            if (! formatsTried)
            {
                formatsTried = true;
                auto* format = openLibrary ("libavformat", LIBAVFORMAT_VERSION_MAJOR);
                bool ok = format != nullptr;

#define ZENTO_AV_LOOKUP_FORMAT(name) ok = ok && lookUp (format, functions.name, #name);
                ZENTO_AVFORMAT_FUNCTIONS (ZENTO_AV_LOOKUP_FORMAT)
#undef ZENTO_AV_LOOKUP_FORMAT

                formatsLoaded = ok;
            }

            return formatsLoaded;
        }
    };

    State& state()
    {
        static State s;
        return s;
    }
} // namespace

const AvLibraries* AvLibraries::codecs()
{
    auto& s = state();
    const std::lock_guard<std::mutex> lock (s.mutex);
    return s.loadCodecs() ? &s.functions : nullptr;
}

const AvLibraries* AvLibraries::formats()
{
    auto& s = state();
    const std::lock_guard<std::mutex> lock (s.mutex);
    return s.loadFormats() ? &s.functions : nullptr;
}
} // namespace sndxfrm
