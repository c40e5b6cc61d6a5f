#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::browse
{
/** One row of a sample tree as far as its order goes. */
struct FileEntry
{
    juce::String fullPath;
    bool isDirectory = false;
};

/** The order of rows in a sample tree, as each desktop's own file manager
    shows them: Windows puts folders first; Linux compares upper-cased paths,
    ties going to the reverse of the raw order; elsewhere lower-cased paths.
    Folders and files are mixed except on Windows. */
class OSDependentFileComparisonRules
{
public:
    enum class System
    {
        windowsRules,
        linuxRules,
        otherRules
    };

    /** The running system, read once. */
    OSDependentFileComparisonRules();
    explicit OSDependentFileComparisonRules (System rules) noexcept
        : system (rules)
    {
    }

    /** Negative, zero or positive as a sorts before, with or after b. */
    int compare (const FileEntry& a, const FileEntry& b) const;

    /** Sorts the file rows under a parent; other rows compare equal. The
        case-folded paths are made once per row, not once per comparison, as
        a folder may hold tens of thousands of rows. */
    void sortSubItems (juce::TreeViewItem& parent) const;

private:
    System system;

    struct Key
    {
        juce::String folded, raw;
        bool isDirectory = false;
    };

    Key makeKey (const FileEntry& entry) const;
    int compareKeys (const Key& a, const Key& b) const;
};
} // namespace padkit::browse
