/*
 * Turns a drop of files and folders into slot assignments. Each folder gives only the audio files
 * directly inside it. The audio files are put in one list without duplicates and sorted in natural
 * name order. They then fill consecutive slots from the slot dropped on, and whatever does not fit
 * is listed apart.
 */
#include "padkit/service/DropPlanner.h"

#include "common/AudioFileTools.h"

#include <algorithm>

namespace padkit::service
{
bool DropPlanner::isAudioFileName (const juce::String& fileName)
{
    // Built once and reused; the leading "/" turns a bare name into an absolute path that
    // juce::File accepts, and names starting with a dot never count.
    static const juce::WildcardFileFilter filter (common::AudioFileTools::audioFilePattern, "*", {});
    return fileName.isNotEmpty() && ! fileName.startsWithChar ('.') && filter.isFileSuitable (juce::File ("/" + fileName));
}

bool DropPlanner::comesBefore (const juce::File& a, const juce::File& b)
{
    // "Kick 2" sorts before "Kick 10"; files of the same name in different folders fall back to
    // full-path order, so the result does not depend on drop order.
    const auto byName = a.getFileName().compareNatural (b.getFileName(), false);
    return byName != 0 ? byName < 0 : a.getFullPathName() < b.getFullPathName();
}

bool DropPlanner::mayHoldAudio (const juce::StringArray& paths)
{
    for (const auto& path : paths)
    {
        const juce::File file (path);

        if (file.isDirectory() || isAudioFileName (file.getFileName()))
            return true;
    }

    return false;
}

bool DropPlanner::isMultiple (const juce::StringArray& paths)
{
    // One plain file is a single drop; one folder counts as multiple, whatever it holds.
    return paths.size() > 1 || (paths.size() == 1 && juce::File (paths[0]).isDirectory());
}

juce::Array<juce::File> DropPlanner::collectAudioFiles (const juce::StringArray& paths, juce::Array<juce::File>* notAudio)
{
    juce::Array<juce::File> audio;

    for (const auto& path : paths)
    {
        const juce::File dropped (path);

        if (dropped.isDirectory())
        {
            // Only the folder's own files: a kit is one folder, and a deep
            // tree would fill the bank with whatever sorts first. What else
            // the folder holds (notes, project files) is not part of the kit.
            for (const auto& entry : juce::RangedDirectoryIterator (dropped, false, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
                if (! entry.isHidden() && isAudioFileName (entry.getFile().getFileName()))
                    audio.addIfNotAlreadyThere (entry.getFile());
        }
        else if (isAudioFileName (dropped.getFileName()))
        {
            // A file dropped both on its own and within its folder is taken once.
            audio.addIfNotAlreadyThere (dropped);
        }
        else if (notAudio != nullptr && path.isNotEmpty())
        {
            // Empty paths are not reported, and neither are folders without audio.
            notAudio->add (dropped);
        }
    }

    std::stable_sort (audio.begin(), audio.end(), comesBefore);
    return audio;
}

DropPlanner::Plan DropPlanner::plan (const juce::StringArray& paths, int firstSlot, int numSlots)
{
    Plan plan;
    const auto files = collectAudioFiles (paths, &plan.notAudio);
    // A negative firstSlot starts at 0. With firstSlot 14, numSlots 16 and four files, slots 14
    // and 15 are filled and two files are left over.
    auto slot = juce::jmax (0, firstSlot);

    for (const auto& file : files)
    {
        if (slot < numSlots)
            plan.assignments.add ({ slot++, file });
        else
            plan.leftOver.add (file);
    }

    return plan;
}
} // namespace padkit::service
