#pragma once

#include "padkit/browse/FileTreeComponent.h"
#include "padkit/browse/SamplePreviewer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::browse
{
/** The samples that come with the application, as a tree; a file is
    assigned by dragging it onto a slot or pad and previewed with Space or
    the context menu. */
class FactorySamplePage : public juce::Component,
                          public juce::DragAndDropContainer,
                          public juce::KeyListener,
                          public juce::FileBrowserListener
{
public:
    /** The factory samples folder unless another is given (tests). */
    explicit FactorySamplePage (const juce::File& folder = {});
    ~FactorySamplePage() override;

    void loadAndPlay (const juce::File& file) { previewer.loadAndPlay (file); }

    FileTreeComponent& getTree() noexcept { return tree; }
    const SamplePreviewer& getPreviewer() const noexcept { return previewer; }

    /** The context menu of a row: "Preview play" for a file, nothing for a folder. */
    juce::PopupMenu createContextMenu (juce::TreeViewItem& item);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    bool keyStateChanged (bool isKeyDown, juce::Component*) override;

    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override {}
    void browserRootChanged (const juce::File&) override {}

    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&) override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override;

private:
    SamplePreviewer previewer;
    juce::TimeSliceThread thread{ "FactorySample" };
    juce::WildcardFileFilter filter;
    juce::DirectoryContentsList list;
    FileTreeComponent tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FactorySamplePage)
};
} // namespace padkit::browse
