#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::browse
{
/** One file found by the sample search: a row that shows the file's name and
    the folder it lies in, and drags like a file row of the sample trees. */
class SearchResultItem final : public juce::TreeViewItem
{
public:
    SearchResultItem (const juce::File& file, const juce::String& dragDescription);

    bool mightContainSubItems() override { return false; }
    juce::String getUniqueName() const override { return file.getFullPathName(); }
    juce::String getAccessibilityName() override { return file.getFileName(); }
    int getItemHeight() const override { return 22; }
    juce::var getDragSourceDescription() override { return dragDescription; }
    void paintItem (juce::Graphics& g, int width, int height) override;

    const juce::File& getFile() const noexcept { return file; }

private:
    const juce::File file;
    const juce::String dragDescription;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchResultItem)
};
} // namespace padkit::browse
