#include "padkit/browse/OSDependentFileComparisonRules.h"

#include "padkit/browse/FileListTreeItem.h"

namespace padkit::browse
{
namespace
{
    OSDependentFileComparisonRules::System runningSystem()
    {
        const auto type = juce::SystemStats::getOperatingSystemType();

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

int OSDependentFileComparisonRules::compare (const FileEntry& a, const FileEntry& b) const
{
    switch (system)
    {
        case System::windowsRules:
            if (a.isDirectory != b.isDirectory)
                return a.isDirectory ? -1 : 1;
            return a.fullPath.toLowerCase().compare (b.fullPath.toLowerCase());

        case System::linuxRules:
            if (const auto order = a.fullPath.toUpperCase().compare (b.fullPath.toUpperCase()); order != 0)
                return order;
            return b.fullPath.compare (a.fullPath);

        case System::otherRules:
            break;
    }

    return a.fullPath.toLowerCase().compare (b.fullPath.toLowerCase());
}

int OSDependentFileComparisonRules::compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b) const
{
    auto* first = dynamic_cast<FileListTreeItem*> (a);
    auto* second = dynamic_cast<FileListTreeItem*> (b);

    if (first == nullptr || second == nullptr)
        return 0;

    return compare ({ first->getFile().getFullPathName(), first->isDirectory() },
                    { second->getFile().getFullPathName(), second->isDirectory() });
}
} // namespace padkit::browse
