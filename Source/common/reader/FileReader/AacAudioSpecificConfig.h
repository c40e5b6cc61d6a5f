#pragma once

#include <cstddef>
#include <cstdint>

namespace sndxfrm
{
/** The fields of an MPEG-4 AudioSpecificConfig (ISO/IEC 14496-3) that tell
    the output rate: the core object type, rate and channel configuration and
    the spectral band replication (SBR) and parametric stereo signalling,
    explicit (object types 5 and 29) or as a backward-compatible extension.
*/
class AacAudioSpecificConfig
{
public:
    /** Standard sampling-frequency table; indices 13 and 14 are reserved (0). */
    static int getSampleRateForIndex (int index) noexcept;

    bool parse (const uint8_t* data, size_t size) noexcept;

    int getObjectType() const noexcept { return objectType; }
    int getSampleRate() const noexcept { return sampleRate; }
    int getChannelConfiguration() const noexcept { return channelConfiguration; }
    bool hasSbr() const noexcept { return sbrPresent; }
    bool hasParametricStereo() const noexcept { return psPresent; }
    int getExtensionSampleRate() const noexcept { return extensionSampleRate; }

    /** True when SBR doubles the core rate. */
    bool doublesRate() const noexcept { return sbrPresent && sampleRate > 0 && extensionSampleRate == 2 * sampleRate; }

private:
    int objectType = 0;
    int sampleRate = 0;
    int channelConfiguration = 0;
    bool sbrPresent = false;
    bool psPresent = false;
    int extensionSampleRate = 0;
};
} // namespace sndxfrm
