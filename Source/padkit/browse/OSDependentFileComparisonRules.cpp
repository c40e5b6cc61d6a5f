/*
 * Picks the rules from the running system once. makeKey() folds a path's case, upper on Linux and
 * lower elsewhere. compareKeys() puts folders first on Windows, compares the folded paths, and on
 * Linux breaks ties by the reversed raw order. sortSubItems() builds one key per row and sorts the
 * parent's rows with a comparator that looks the keys up.
 */
#include "padkit/browse/OSDependentFileComparisonRules.h"

#include "padkit/browse/FileListTreeItem.h"

#include <unordered_map>

namespace padkit::browse
{
namespace
{
    OSDependentFileComparisonRules::System runningSystem()
    {
        const auto type = juce::SystemStats::getOperatingSystemType();

        // Windows is a bit test, since the type carries version bits as well, while Linux must
        // match exactly.
        if ((type & juce::SystemStats::Windows) != 0)
            return OSDependentFileComparisonRules::System::windowsRules;
        if (type == juce::SystemStats::Linux)
            return OSDependentFileComparisonRules::System::linuxRules;
        return OSDependentFileComparisonRules::System::otherRules;
    }
} // namespace

OSDependentFileComparisonRules::OSDependentFileComparisonRules()
    : system (runningSystem())
{
}

OSDependentFileComparisonRules::Key OSDependentFileComparisonRules::makeKey (const FileEntry& entry) const
{
    return { system == System::linuxRules ? entry.fullPath.toUpperCase() : entry.fullPath.toLowerCase(), entry.fullPath, entry.isDirectory };
}

int OSDependentFileComparisonRules::compareKeys (const Key& a, const Key& b) const
{
    if (system == System::windowsRules && a.isDirectory != b.isDirectory)
        return a.isDirectory ? -1 : 1;

    // Example on Linux: "a.wav" and "A.wav" both fold to "A.WAV". The tie goes to
    // b.raw.compare(a.raw), which is "A.wav" against "a.wav", negative, so "a.wav" comes first. On
    // other systems a tie stays 0.
    if (const auto order = a.folded.compare (b.folded); order != 0 || system != System::linuxRules)
        return order;

    return b.raw.compare (a.raw);
}

int OSDependentFileComparisonRules::compare (const FileEntry& a, const FileEntry& b) const
{
    return compareKeys (makeKey (a), makeKey (b));
}

void OSDependentFileComparisonRules::sortSubItems (juce::TreeViewItem& parent) const
{
    std::unordered_map<const juce::TreeViewItem*, Key> keys;
    keys.reserve ((size_t) parent.getNumSubItems());

    for (int i = 0; i < parent.getNumSubItems(); ++i)
        if (auto* item = dynamic_cast<FileListTreeItem*> (parent.getSubItem (i)))
            keys.emplace (item, makeKey ({ item->getFile().getFullPathName(), item->isDirectory() }));

    struct Comparator
    {
        const OSDependentFileComparisonRules& rules;
        const std::unordered_map<const juce::TreeViewItem*, Key>& keys;

        int compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b) const
        {
            const auto first = keys.find (a), second = keys.find (b);
            // Rows without a key compare equal.
            if (first == keys.end() || second == keys.end())
                return 0;
            return rules.compareKeys (first->second, second->second);
        }
    };

    Comparator comparator{ *this, keys };
    parent.sortSubItems (comparator);
}
} // namespace padkit::browse
