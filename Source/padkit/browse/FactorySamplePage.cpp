/*
 * Shows the factory samples as a file tree. The tree is read by a low-priority time-slice thread
 * of its own. Dragging from it lights the slot view as a drop target. Space previews the selected
 * file through the previewer, and the right-click menu offers a preview too. Any change of focus
 * or selection stops a preview this page started.
 */
#include "padkit/browse/FactorySamplePage.h"

#include "common/AppConstants.h"
#include "common/AudioFileTools.h"
#include "padkit/browse/SampleTreeMenu.h"
#include "padkit/ui/DragDescription.h"
#include "padkit/ui/Spotlight.h"

namespace padkit::browse
{
FactorySamplePage::FactorySamplePage (const juce::File& folder)
    : filter (common::AudioFileTools::audioFilePattern, "*", {})
    , list (&filter, thread)
    , tree (list)
{
    // An empty folder means the factory samples folder. The list shows both folders and files; the
    // filter lets through only audio file names, while folders pass on any name.
    list.setDirectory (folder == juce::File() ? common::AppConstants::getFactorySamplesDir() : folder, true, true);
    // Every file row drags with the factory sample description, so drop targets can tell it from
    // other drags.
    tree.setDragAndDropDescription (padkit::ui::DragDescription::makeFactorySample());
    addAndMakeVisible (tree);
    tree.setWantsKeyboardFocus (false);
    tree.setMultiSelectEnabled (true); // several samples dragged at once fill several slots
    tree.addKeyListener (this);
    tree.addMouseListener (this, true);
    tree.addListener (this);
    // The thread is started only after the list and tree are wired up.
    thread.startThread (juce::Thread::Priority::low);
}

FactorySamplePage::~FactorySamplePage()
{
    tree.removeListener (this);
    tree.removeMouseListener (this);
    tree.removeKeyListener (this);
    // The tree's rows are time-slice clients of the thread: they go first.
    tree.deleteRootItem();
    // Up to two seconds are allowed for the thread to finish its current slice before it is
    // stopped.
    thread.stopThread (2000);
}

void FactorySamplePage::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
    g.setColour (findColour (juce::ListBox::outlineColourId));
    g.drawRect (getLocalBounds(), 1);
}

void FactorySamplePage::resized() { tree.setBounds (getLocalBounds().reduced (1)); }

juce::PopupMenu FactorySamplePage::createContextMenu (juce::TreeViewItem& item)
{
    juce::PopupMenu menu;

    // Folders get an empty menu. For a file row, the unique name is the file's full path.
    if (! item.mightContainSubItems())
    {
        const juce::File file (item.getUniqueName());
        // The menu runs later, so the page may be gone by then; the safe pointer turns the action
        // into nothing.
        menu.addItem (TRANS ("Preview play"), [safeThis = juce::Component::SafePointer<FactorySamplePage> (this), file]
                      {
                          if (safeThis != nullptr)
                              safeThis->loadAndPlay (file); });
    }

    return menu;
}

void FactorySamplePage::mouseUp (const juce::MouseEvent& e)
{
    if (auto* item = SampleTreeMenu::itemForRightClick (tree, e))
        createContextMenu (*item).showMenuAsync ({});
}

void FactorySamplePage::focusOfChildComponentChanged (FocusChangeType) { previewer.stopOwnPreview(); }

// Returning false lets every key press go on to the tree and its parents.
bool FactorySamplePage::keyPressed (const juce::KeyPress&, juce::Component*) { return false; }

bool FactorySamplePage::keyStateChanged (bool, juce::Component*)
{
    // Space is handled on key state changes, so the previewer can follow both press and release
    // against the tree's selection.
    previewer.spaceKeyStateChanged (tree);
    return false;
}

void FactorySamplePage::selectionChanged() { previewer.stopOwnPreview(); }

void FactorySamplePage::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&)
{
    padkit::ui::Spotlight::showDropHighlight (padkit::ui::Spotlight::slotViewArea);
}

void FactorySamplePage::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    padkit::ui::Spotlight::hideDropHighlight();
}
} // namespace padkit::browse
