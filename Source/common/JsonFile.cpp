#include "common/JsonFile.h"

#include "common/FileSystemSync.h"

namespace common
{
juce::String JsonFile::toText (const juce::var& value)
{
    return juce::JSON::toString (value, false, 15);
}

juce::Result JsonFile::writeTextAtomically (const juce::File& target, const juce::String& text)
{
    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory())
    {
        const auto created = folder.createDirectory();

        if (created.failed())
            return created;
    }

    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile());

        if (! out.openedOk())
            return juce::Result::fail ("cannot create " + temp.getFile().getFullPathName());

        out.writeText (text, false, false, nullptr);
        out.flush(); // fsyncs, so the rename below never exposes unwritten data

        if (out.getStatus().failed())
            return out.getStatus();
    }

    if (! temp.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot replace " + target.getFullPathName());

    // Makes the rename itself durable, not only the new content.
    FileSystemSync::syncFolderEntries (folder);
    return juce::Result::ok();
}

juce::Result JsonFile::writeAtomically (const juce::File& target, const juce::var& value)
{
    return writeTextAtomically (target, toText (value));
}

juce::var JsonFile::read (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    juce::var result;

    if (juce::JSON::parse (file.loadFileAsString(), result).failed())
        return {};

    return result;
}
} // namespace common
