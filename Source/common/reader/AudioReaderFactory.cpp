/*
 * Keeps an owned, ordered list of per-format factories, at most one of each dynamic type, and asks
 * each in turn for a reader of a path; with openFile the first reader whose fileOpen succeeds is
 * returned, and the rejected readers are deleted on the way.
 */
#include "common/reader/AudioReaderFactory.h"

#include "common/reader/FileReader/FileReadAacFactory.h"
#include "common/reader/FileReader/FileReadAiffFactory.h"
#include "common/reader/FileReader/FileReadAlacFactory.h"
#include "common/reader/FileReader/FileReadFlacFactory.h"
#include "common/reader/FileReader/FileReadMp3Factory.h"
#include "common/reader/FileReader/FileReadMp4Factory.h"
#include "common/reader/FileReader/FileReadWavFactory.h"
#include "common/reader/JuceAudioReaderFactory.h"

#include <typeinfo>

namespace sndxfrm
{
AudioReaderFactory::~AudioReaderFactory()
{
    for (int i = factories.size(); --i >= 0;)
        delete factories.getUnchecked (i);

    factories.clear();
}

void AudioReaderFactory::addDefaultFactories()
{
    // The order is the order of trial: for an extension with several
    // candidates the first reader that accepts the content wins, and the
    // framework's readers come last as the fallback.
    addFactory (new FileReadWavFactory());
    addFactory (new FileReadAiffFactory());
    addFactory (new FileReadMp3Factory());
    addFactory (new FileReadMp4Factory());
    addFactory (new FileReadAacFactory());
    addFactory (new FileReadFlacFactory());
    addFactory (new FileReadAlacFactory());
    addFactory (new JuceAudioReaderFactory());
}

void AudioReaderFactory::addFactory (IIndividualReaderFactory* factory)
{
    if (factory == nullptr)
        return;

    // Duplicates are found by dynamic type, so a second factory of a listed type is deleted at
    // once and the caller must not use its pointer afterwards; the very same pointer passed twice
    // is simply kept once.
    for (auto* existing : factories)
    {
        if (existing == factory)
            return;

        if (typeid (*existing) == typeid (*factory))
        {
            delete factory;
            return;
        }
    }

    factories.add (factory);
}

AbstractReader* AudioReaderFactory::createReaderFor (const juce::String& path, bool openFile) const
{
    for (auto* factory : factories)
    {
        std::unique_ptr<AbstractReader> reader (factory->createReaderFor (path));

        if (reader == nullptr)
            continue;

        // A reader that fails to open is freed by the unique_ptr and the next factory is tried;
        // without openFile no content check happens at all.
        if (! openFile || reader->fileOpen (path))
            return reader.release();
    }

    return nullptr;
}
} // namespace sndxfrm
