#pragma once

#include "common/reader/IIndividualReaderFactory.h"

namespace sndxfrm
{
/** Picks a reader for a file by its extension, trying the per-format factories
    in the order they were added until one reader accepts the file's content. */
class AudioReaderFactory
{
public:
    AudioReaderFactory() = default;

    /** Deletes the factories from the last to the first. */
    virtual ~AudioReaderFactory();

    /** Adds the factories of every supported format in the order they are tried. */
    void addDefaultFactories();

    /** Takes ownership; a factory already in the list is deleted instead. */
    void addFactory (IIndividualReaderFactory* factory);

    /** A new reader owned by the caller, or null. With openFile the reader is
        open and analysed; without, it is the first candidate, unopened. */
    AbstractReader* createReaderFor (const juce::String& path, bool openFile) const;

    int getNumFactories() const noexcept { return factories.size(); }

private:
    juce::Array<IIndividualReaderFactory*> factories;

    JUCE_DECLARE_NON_COPYABLE (AudioReaderFactory)
};
} // namespace sndxfrm
