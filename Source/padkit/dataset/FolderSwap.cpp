#include "padkit/dataset/FolderSwap.h"

#include "common/FileSystemSync.h"
#include "common/JsonFile.h"

#include <cstdio>

namespace padkit::dataset
{
namespace
{
    bool renameDurably (const juce::File& from, const juce::File& to)
    {
        if (std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) != 0)
            return false;

        common::FileSystemSync::syncFolderEntries (from.getParentDirectory());
        common::FileSystemSync::syncFolderEntries (to.getParentDirectory());
        return true;
    }

    // A work folder of restore and import: "tmp", "tmp(2)", ...
    bool isWorkFolderName (const juce::String& name)
    {
        const auto number = name.fromFirstOccurrenceOf ("tmp(", false, false).upToLastOccurrenceOf (")", false, false);
        return name == "tmp" || (name == "tmp(" + number + ")" && number.isNotEmpty() && number.containsOnly ("0123456789"));
    }

    bool isStoredFolderName (const juce::String& name)
    {
        return name == "model" || name == "bankcollection";
    }

    // What our swaps move: a stored folder, a work folder, or a stored folder
    // inside a work folder. A journal naming anything else is not ours.
    bool isSwapPath (const juce::String& path)
    {
        const auto parts = juce::StringArray::fromTokens (path, "/", {});

        if (parts.size() == 1)
            return isStoredFolderName (parts[0]) || isWorkFolderName (parts[0]);

        return parts.size() == 2 && isWorkFolderName (parts[0]) && isStoredFolderName (parts[1]);
    }
} // namespace

FolderSwap::FolderSwap (const juce::File& folder)
    : projectFolder (folder)
{
}

void FolderSwap::addMove (const juce::String& from, const juce::String& to)
{
    moves.push_back ({ from, to });
}

void FolderSwap::addLeftover (const juce::String& folder)
{
    leftovers.add (folder);
}

bool FolderSwap::isDone (const juce::File& project, const Move& move)
{
    return ! project.getChildFile (move.from).exists() && project.getChildFile (move.to).exists();
}

bool FolderSwap::undo (const juce::File& project, const std::vector<Move>& list, size_t numDone)
{
    for (auto i = numDone; i-- > 0;)
    {
        const auto& move = list[i];

        if (isDone (project, move) && ! renameDurably (project.getChildFile (move.to), project.getChildFile (move.from)))
            return false;
    }

    return true;
}

void FolderSwap::finish (const juce::File& project, const juce::StringArray& folders)
{
    // The journal goes first: once it is gone, the leftovers are plain work
    // folders that the tidying at the next opening removes if we die here.
    project.getChildFile (journalFileName).deleteFile();
    common::FileSystemSync::syncFolderEntries (project);

    for (const auto& folder : folders)
        project.getChildFile (folder).deleteRecursively();
}

juce::Result FolderSwap::run()
{
    juce::Array<juce::var> list;

    for (const auto& move : moves)
        list.add (juce::Array<juce::var>{ move.from, move.to });

    auto* object = new juce::DynamicObject();
    const juce::var journal (object);
    object->setProperty ("moves", list);
    object->setProperty ("leftovers", leftovers);

    const auto written = common::JsonFile::writeAtomically (projectFolder.getChildFile (journalFileName), journal);

    if (written.failed())
    {
        finish (projectFolder, leftovers);
        return written;
    }

    for (size_t i = 0; i < moves.size(); ++i)
    {
        const auto from = projectFolder.getChildFile (moves[i].from);
        const auto to = projectFolder.getChildFile (moves[i].to);

        if (to.exists() || ! renameDurably (from, to))
        {
            // Put back what moved; if even that fails, the journal stays for
            // the recovery at the next opening.
            if (undo (projectFolder, moves, i))
                finish (projectFolder, leftovers);

            return juce::Result::fail ("cannot move " + from.getFullPathName());
        }
    }

    finish (projectFolder, leftovers);
    return juce::Result::ok();
}

bool FolderSwap::hasPendingJournal (const juce::File& project)
{
    return project.getChildFile (journalFileName).existsAsFile();
}

bool FolderSwap::recover (const juce::File& project)
{
    const auto journalFile = project.getChildFile (journalFileName);
    const auto read = common::JsonFile::readChecked (journalFile);

    if (read.status == common::JsonFile::ReadResult::Status::missing)
        return true;

    std::vector<Move> list;
    juce::StringArray folders;

    if (const auto* array = read.value.getProperty ("moves", {}).getArray())
        for (const auto& move : *array)
            if (move.isArray() && move.size() == 2)
                list.push_back ({ move[0].toString(), move[1].toString() });

    if (const auto* array = read.value.getProperty ("leftovers", {}).getArray())
        for (const auto& folder : *array)
            folders.add (folder.toString());

    // Only the folders our swaps use are acted on, and only work folders are
    // ever deleted: a foreign or damaged journal must not move or remove the
    // stored sets, nor anything outside the project folder.
    for (const auto& move : list)
        if (! isSwapPath (move.from) || ! isSwapPath (move.to))
            return false;

    for (const auto& folder : folders)
        if (! isWorkFolderName (folder))
            return false;

    if (! read.isOk() || list.empty())
    {
        // Written atomically, so this is no journal of ours: leave it.
        return false;
    }

    size_t numDone = 0;

    for (size_t i = list.size(); i-- > 0;)
    {
        if (isDone (project, list[i]))
        {
            numDone = i + 1;
            break;
        }
    }

    if (numDone < list.size() && ! undo (project, list, numDone))
        return false;

    finish (project, folders);
    return true;
}
} // namespace padkit::dataset
