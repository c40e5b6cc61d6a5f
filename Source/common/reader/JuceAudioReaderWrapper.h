#pragma once

#include "common/reader/AbstractReader.h"
#include "common/reader/StereoDownmix.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace sndxfrm
{
/** The fallback reader: any format the framework's format manager knows,
    the system reader last among them. A source with a declared surround
    layout is folded to stereo; any other gives its first and last channel. */
class JuceAudioReaderWrapper : public AbstractReader
{
public:
    /** With a null manager, the shared default manager with the framework's
        basic formats is used. The manager is not owned. */
    explicit JuceAudioReaderWrapper (const juce::AudioFormatManager* manager = nullptr);
    ~JuceAudioReaderWrapper() override;

    bool fileOpen (const juce::String& path) override;
    void fileClose() override;
    void fileRead (int position, Float2* out, int count) override;
    int getBufferedRate() override { return -1; }

    int getLength() const override;
    int getSampleRate() const override;
    int getFileSampleRate() const override;
    int getBitSize() const override;
    int getBitRate() const override;
    int getChannelNum() const override;

    /** True when the manager knows a format for the path's extension. */
    bool supports (const juce::String& path) const;

private:
    juce::Array<juce::AudioFormat*> findFormatsFor (const juce::String& path) const;

    std::unique_ptr<juce::AudioFormatReader> reader;
    const juce::AudioFormatManager* manager = nullptr;
    juce::SpinLock lock;
    juce::AudioBuffer<float> readBuffer;
    StereoDownmix downmix;

    JUCE_DECLARE_NON_COPYABLE (JuceAudioReaderWrapper)
};
} // namespace sndxfrm
