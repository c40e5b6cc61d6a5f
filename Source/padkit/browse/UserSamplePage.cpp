/*
 * Builds the user sample page: a tree with a Pinned Folders heading above the desktop places and
 * mounted volumes, and a search field whose query swaps in a second tree of results. Each listed
 * folder is a FileTreeSource that reads its directory on its own background thread and offers a
 * root row, or a placeholder until that row exists. The page tree only borrows these rows, so
 * every rebuild detaches and re-adds them. Pinned paths persist in the settings, volume changes
 * arrive through FileSystemWatcher, and a timer drains a FileSearch into result rows.
 */
#include "padkit/browse/UserSamplePage.h"

#include "padkit/browse/SearchResultItem.h"
#include "padkit/browse/UserPlaces.h"

#include "common/AppSettings.h"
#include "common/AudioFileTools.h"
#include "common/FileManagerReveal.h"
#include "padkit/browse/BrowseIcons.h"
#include "padkit/browse/FileListTreeItem.h"
#include "padkit/browse/SampleTreeMenu.h"
#include "padkit/ui/DragDescription.h"
#include "padkit/ui/Spotlight.h"

namespace padkit::browse
{
// Settings key whose value is an array of the pinned folders' full path strings.
const juce::Identifier UserSamplePage::PidPinnedFolders ("PinnedFolders");

namespace
{

    /** A row that is not a file: the "Pinned Folders" heading and the
        placeholder of a source whose folder has not been read yet. */
    void drawLabelRow (juce::Graphics& g, const juce::TreeViewItem& item, int width, int height, const juce::Image& icon, const juce::String& text, bool dimmed)
    {
        // Without an owner view there are no colours to look up, so nothing is drawn.
        auto* view = item.getOwnerView();
        if (view == nullptr)
            return;

        const auto selected = item.isSelected();

        if (selected)
        {
            // A selected row gets full highlight brightness only while the viewport or one of its
            // children holds keyboard focus; otherwise the highlight is darkened to brightness
            // 0.47.
            const auto focused = view->getViewport() != nullptr && view->getViewport()->hasKeyboardFocus (true);
            g.fillAll (view->findColour (juce::DirectoryContentsDisplayComponent::highlightColourId).withBrightness (focused ? 1.0f : 0.47f));
        }

        g.drawImageWithin (icon, 2, 2, 28, height - 4, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

        auto colour = view->findColour (selected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                                 : juce::DirectoryContentsDisplayComponent::textColourId);
        if (dimmed)
            colour = colour.withBrightness (0.47f);

        g.setColour (colour);
        // The font grows with the row, with 14 px as the floor: a 22 px row gives 15.4 px.
        g.setFont (juce::Font (juce::jmax (14.0f, (float) height * 0.7f), selected ? juce::Font::bold : juce::Font::plain));
        g.drawFittedText (text, 32, 0, width - 32, height, juce::Justification::centredLeft, 1);
    }

    void removeSubItemsKeeping (juce::TreeViewItem& parent, const juce::TreeViewItem* keep)
    {
        // Counting down keeps the indices still to visit valid after each removal. Passing false
        // detaches rows without deleting them, because their sources own them.
        for (int i = parent.getNumSubItems(); --i >= 0;)
            if (parent.getSubItem (i) != keep)
                parent.removeSubItem (i, false);
    }
} // namespace

//==============================================================================
class UserSamplePage::RootItem : public juce::TreeViewItem
{
public:
    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override { return "RootItem"; }
};

class UserSamplePage::PinnedFolders : public juce::TreeViewItem
{
public:
    explicit PinnedFolders (juce::TreeView& t)
        : tree (t)
        , icon (BrowseIcons::pin())
    {
    }

    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override { return "PinnedFolders"; }
    int getItemHeight() const override { return 22; }
    bool canBeSelected() const override { return true; }

    void paintItem (juce::Graphics& g, int width, int height) override
    {
        drawLabelRow (g, *this, width, height, icon, TRANS ("Pinned Folders"), false);
    }

private:
    juce::TreeView& tree;
    juce::Image icon;
};

namespace
{
    /** The hidden root of the search results: it owns the result rows. */
    struct ResultsRoot final : juce::TreeViewItem
    {
        bool mightContainSubItems() override { return true; }
        juce::String getUniqueName() const override { return "SearchResults"; }
    };
} // namespace

class UserSamplePage::TreeView : public juce::TreeView
{
public:
    TreeView (std::function<void()> onFocusChanged, std::function<bool()> onSpace)
        : focusCallback (std::move (onFocusChanged))
        , spaceCallback (std::move (onSpace))
    {
    }

    // Refuses external file drops onto the sample trees.
    bool isInterestedInFileDrag (const juce::StringArray&) override { return false; }

    bool keyStateChanged (bool isKeyDown) override
    {
        // Space goes to the page first; only when that reports no change of the key's state does
        // the tree's own key handling run.
        if (spaceCallback())
            return true;

        return juce::TreeView::keyStateChanged (isKeyDown);
    }

    // Any focus move inside the tree tells the page, which stops its own preview. The repaint lets
    // label rows switch between the focused and dimmed highlight.
    void focusOfChildComponentChanged (FocusChangeType) override
    {
        focusCallback();
        repaint();
    }

private:
    std::function<void()> focusCallback;
    std::function<bool()> spaceCallback;
};

/** Reports changes of the mounted volumes. The volume list already waits
    for a drive to settle before it rescans, so the page rebuilds at once. */
class UserSamplePage::FileSystemWatcher : private juce::ChangeListener
{
public:
    FileSystemWatcher (UserSamplePage& p, common::RemovableVolumeList& l)
        : page (p)
        , list (l)
    {
        // Listening lasts as long as this object. The page resets it early in its destructor, so
        // no rebuild runs while the page is being torn down.
        list.addChangeListener (this);
    }

    ~FileSystemWatcher() override { list.removeChangeListener (this); }

private:
    UserSamplePage& page;
    common::RemovableVolumeList& list;

    void changeListenerCallback (juce::ChangeBroadcaster*) override { page.fileSystemChanged(); }
};

//==============================================================================
class UserSamplePage::FileTreeSource : private juce::ChangeListener,
                                       private juce::FileBrowserListener
{
public:
    // Each source owns its thread, filter, contents list and file tree. The list scans the folder
    // through the thread, and the file tree is added to the page tree only as a hidden child; its
    // rows are shown by attaching them under the page tree's items.
    FileTreeSource (UserSamplePage& p, const juce::String& sourceName, const juce::File& folder)
        : page (p)
        , thread ("UserSample_" + sourceName)
        , filter (common::AudioFileTools::audioFilePattern, "*", {})
        , list (&filter, thread)
        , tree (list)
        , name (sourceName)
    {
        // Lists subfolders as well as files; files must match the audio pattern, while the "*"
        // folder pattern lets every folder through.
        list.setDirectory (folder, true, true);
        // Rows dragged from this source carry its name in the drag description.
        tree.setDragAndDropDescription (padkit::ui::DragDescription::makeUserSample (name));
        tree.addChangeListener (this);
        tree.addListener (this);
        page.tree->addChildComponent (tree);
        // Started last, once the listeners are attached, so no change of the listing goes
        // unreported.
        thread.startThread (juce::Thread::Priority::low);
    }

    ~FileTreeSource() override
    {
        tree.removeListener (this);
        tree.removeChangeListener (this);
        if (auto* parent = tree.getParentComponent())
            parent->removeChildComponent (&tree);
        // A placeholder still shown in the page tree is detached first, because the unique_ptr
        // deletes it with this source.
        if (dummy != nullptr)
            if (auto* parent = dummy->getParentItem())
                parent->removeSubItem (dummy->getIndexInParent(), false);
        // The rows are clients of the thread: they go before it stops.
        tree.deleteRootItem();
        // Waits up to 2000 ms for the scanning thread to end.
        thread.stopThread (2000);
    }

    /** The folder's root row once it is read, else a placeholder row. */
    juce::TreeViewItem* getRootItem()
    {
        // Once the listing has a root, that root is returned instead of the placeholder, which
        // stays owned here until the source is destroyed.
        if (auto* root = tree.getRootItem())
            return root;

        if (dummy == nullptr)
            dummy = std::make_unique<DummyItem> (*this);
        return dummy.get();
    }

    const juce::String& getName() const noexcept { return name; }
    juce::File getFolder() const { return list.getDirectory(); }

private:
    class DummyItem : public juce::TreeViewItem
    {
    public:
        explicit DummyItem (FileTreeSource& s)
            : source (s)
            , icon (BrowseIcons::placeholderFolder())
        {
        }

        bool mightContainSubItems() override { return false; }
        // The placeholder's unique name is its folder's path, which is not a file, so Space on it
        // plays nothing.
        juce::String getUniqueName() const override { return source.getFolder().getFullPathName(); }
        int getItemHeight() const override { return 22; }

        void paintItem (juce::Graphics& g, int width, int height) override
        {
            drawLabelRow (g, *this, width, height, icon, source.getName(), true);
        }

    private:
        FileTreeSource& source;
        juce::Image icon;
    };

    UserSamplePage& page;
    juce::TimeSliceThread thread;
    juce::WildcardFileFilter filter;
    juce::DirectoryContentsList list;
    FileTreeComponent tree;
    juce::String name;
    std::unique_ptr<DummyItem> dummy;

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        // On each change of this source's tree the whole page tree is rebuilt. Its rows come back
        // closed, so the root's openness state is saved first and restored afterwards, keyed by
        // unique names.
        page.withOpennessKept (*page.rootItem, [this]
                               { page.refreshTree(); });
    }

    // Moving the selection within this source stops a preview this page started.
    void selectionChanged() override { page.previewer.stopOwnPreview(); }
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override {}
    void browserRootChanged (const juce::File&) override {}
};

//==============================================================================
UserSamplePage::UserSamplePage()
    : UserSamplePage (Options())
{
}

UserSamplePage::UserSamplePage (Options o)
    : options (std::move (o))
{
    // The root lives before the tree that shows it and is released after the tree drops it in the
    // destructor.
    rootItem = std::make_unique<RootItem>();
    tree = std::make_unique<TreeView> ([this]
                                       { onTreeFocusChanged(); },
                                       [this]
                                       { return onSpaceKey(); });
    tree->setRootItem (rootItem.get());
    tree->setRootItemVisible (false);
    // The tree component itself takes no keyboard focus; focus inside it is followed through
    // focusOfChildComponentChanged.
    tree->setWantsKeyboardFocus (false);
    tree->setMultiSelectEnabled (true); // several samples dragged at once fill several slots
    addAndMakeVisible (*tree);
    // Listening to all descendants lets mouseUp see right-clicks on the rows.
    tree->addMouseListener (this, true);

    searchField.setName ("searchField");
    searchField.setTextToShowWhenEmpty (TRANS ("Search"), juce::Colour (0xff808080));
    searchField.setEscapeAndReturnKeysConsumed (true);
    // Every edit restarts the search with the field's current text.
    searchField.onTextChange = [this]
    { setSearchText (searchField.getText()); };
    // Escape empties the field and ends the search, showing the folder tree again.
    searchField.onEscapeKey = [this]
    { searchField.clear(); setSearchText ({}); };
    addAndMakeVisible (searchField);

    resultsRoot = std::make_unique<ResultsRoot>();
    resultsTree = std::make_unique<TreeView> ([this]
                                              { onTreeFocusChanged(); },
                                              []
                                              { return false; });
    resultsTree->setName ("searchResults");
    resultsTree->setRootItem (resultsRoot.get());
    resultsTree->setRootItemVisible (false);
    resultsTree->setMultiSelectEnabled (true);
    // Added hidden; setSearchText shows it only while a query is typed.
    addChildComponent (*resultsTree);

    // The volume list comes before the watcher that listens to it.
    volumes = std::make_unique<common::RemovableVolumeList> (options.volumeRoots, options.watchMountTable);
    watcher = std::make_unique<FileSystemWatcher> (*this, *volumes);

    pinnedFolders = std::make_unique<PinnedFolders> (*tree);
    pinnedFolders->setOpen (true);
    // Index 0 keeps the heading above every place and volume row.
    rootItem->addSubItem (pinnedFolders.get(), 0);

    // Stored entries that are not absolute paths are skipped. A pinned source is named after the
    // folder's last part, so two pins ending in the same name share a label.
    const auto pinned = settings().getProperty (PidPinnedFolders, {});
    if (const auto* paths = pinned.getArray())
        for (const auto& path : *paths)
            if (juce::File::isAbsolutePath (path.toString()))
                pinnedSources.add (new FileTreeSource (*this, juce::File (path.toString()).getFileName(), juce::File (path.toString())));

    // Home and the folders the desktop knows, so that any folder can be
    // reached (and pinned) without a drive or a bookmark of our own.
    for (const auto& place : UserPlaces::find (options.folders))
    {
        // placeNames marks which sources are places, so fileSystemChanged never removes them when
        // volumes change.
        placeNames.add (place.name);
        mainSources.add (new FileTreeSource (*this, place.name, place.folder));
    }
    // Adds a source for each mounted volume and attaches the main sources' rows.
    fileSystemChanged();
}

UserSamplePage::~UserSamplePage()
{
    // The timer and the search stop first so no callback adds rows, and the results tree lets go
    // of resultsRoot before that root is destroyed.
    stopTimer();
    search.reset();
    resultsTree->setRootItem (nullptr);
    tree->removeMouseListener (this);
    watcher.reset();

    // The rows belong to the sources' trees, not to this tree's items. An
    // item remembers the tree it was shown in, so everything leaves the tree
    // before anything is deleted, and the tree goes last.
    detachAllRows();
    tree->setRootItem (nullptr);
    // The heading is only detached, since pinnedFolders owns it.
    rootItem->removeSubItem (pinnedFolders->getIndexInParent(), false);
    // Deleting the sources deletes their rows and stops their threads, now that no tree still
    // points at those rows.
    mainSources.clear();
    pinnedSources.clear();
    pinnedFolders.reset();
    rootItem.reset();
    tree.reset();
}

common::AppSettings& UserSamplePage::settings() const
{
    // Settings passed in the options take precedence; otherwise the app-wide instance is used.
    return options.settings != nullptr ? *options.settings : *common::AppSettingsSingleton::getInstance();
}

juce::TreeView& UserSamplePage::getTree() noexcept { return *tree; }
juce::TreeViewItem& UserSamplePage::getPinnedFoldersItem() noexcept { return *pinnedFolders; }

juce::StringArray UserSamplePage::getSourceNames() const
{
    juce::StringArray names;
    for (auto* source : mainSources)
        names.add (source->getName());
    return names;
}

juce::StringArray UserSamplePage::getPinnedPaths() const
{
    juce::StringArray paths;
    for (auto* source : pinnedSources)
        paths.add (source->getFolder().getFullPathName());
    return paths;
}

void UserSamplePage::withOpennessKept (juce::TreeViewItem& item, const std::function<void()>& step)
{
    // The state records which rows under item are open, by unique name. When none is returned, the
    // rows stay as step leaves them.
    const auto state = item.getOpennessState();
    step();
    if (state != nullptr)
        item.restoreOpennessState (*state);
}

// Empties the heading and everything under the root except the heading itself; rows are detached,
// never deleted.
void UserSamplePage::detachAllRows()
{
    removeSubItemsKeeping (*pinnedFolders, nullptr);
    removeSubItemsKeeping (*rootItem, pinnedFolders.get());
}

// Pinned rows go under the heading and main rows under the root after it, each in source order.
// Every row starts closed, and callers restore openness through withOpennessKept.
void UserSamplePage::refreshTree()
{
    detachAllRows();

    for (auto* source : pinnedSources)
        if (auto* item = source->getRootItem())
        {
            pinnedFolders->addSubItem (item);
            item->setOpen (false);
        }

    for (auto* source : mainSources)
        if (auto* item = source->getRootItem())
        {
            rootItem->addSubItem (item);
            item->setOpen (false);
        }
}

// Only the main rows are rebuilt here; the heading and its pinned rows stay in place.
void UserSamplePage::fileSystemChanged()
{
    withOpennessKept (*rootItem, [this]
                      {
                          removeSubItemsKeeping (*rootItem, pinnedFolders.get());

                          // Only volume roots that exist as folders count as mounted, so a listed
                          // drive whose root has gone is dropped.
                          juce::StringArray mounted;
                          for (const auto& volume : volumes->getArray())
                              if (volume.root.isDirectory())
                                  mounted.add (volume.root.getFullPathName());

                          // Counting down keeps indices valid while removing. A source goes when
                          // its name is neither a place nor a mounted path, for example /media/usb
                          // after it is unmounted; removing it deletes it, and its rows were
                          // detached just above.
                          for (int i = mainSources.size(); --i >= 0;)
                          {
                              const auto& name = mainSources[i]->getName();
                              if (! placeNames.contains (name) && ! mounted.contains (name))
                                  mainSources.remove (i);
                          }

                          // Volume sources are named by their full path, which is how the check
                          // above recognises them and why a volume is never added twice.
                          for (const auto& path : mounted)
                              if (! getSourceNames().contains (path))
                                  mainSources.add (new FileTreeSource (*this, path, juce::File (path)));

                          for (auto* source : mainSources)
                              if (auto* item = source->getRootItem())
                              {
                                  rootItem->addSubItem (item);
                                  item->setOpen (false);
                              } });
}

void UserSamplePage::pin (const juce::String& path)
{
    withOpennessKept (*pinnedFolders, [this, &path]
                      {
                          auto value = settings().getProperty (PidPinnedFolders, {});
                          // A missing or non-array setting starts an empty array.
                          if (! value.isArray())
                              value = juce::Array<juce::var>();

                          auto* paths = value.getArray();
                          // A path already pinned changes nothing, and nothing is saved.
                          if (paths->contains (path))
                              return;

                          // The path is appended to value's array, and value is then written back
                          // under the key.
                          paths->add (path);
                          settings().setProperty (PidPinnedFolders, value);

                          const juce::File folder (path);
                          // pinnedSources takes ownership and returns the same pointer, whose row
                          // is appended closed under the heading.
                          auto* source = pinnedSources.add (new FileTreeSource (*this, folder.getFileName(), folder));
                          if (auto* item = source->getRootItem())
                          {
                              pinnedFolders->addSubItem (item);
                              item->setOpen (false);
                          } });
}

void UserSamplePage::unpin (const juce::String& path)
{
    withOpennessKept (*pinnedFolders, [this, &path]
                      {
                          auto value = settings().getProperty (PidPinnedFolders, {});
                          auto* paths = value.getArray();
                          // Nothing happens when no array is stored or the path is not in it.
                          if (paths == nullptr || ! paths->contains (path))
                              return;

                          paths->remove (paths->indexOf (path));
                          settings().setProperty (PidPinnedFolders, value);

                          // All pinned rows are detached before the matching source is deleted, so
                          // the tree never holds a row of a deleted source.
                          removeSubItemsKeeping (*pinnedFolders, nullptr);

                          // Sources are matched by exact full-path text, so path must have the
                          // form getFullPathName gives; the survivors are then re-attached in
                          // order.
                          for (int i = pinnedSources.size(); --i >= 0;)
                              if (pinnedSources[i]->getFolder().getFullPathName() == path)
                                  pinnedSources.remove (i);

                          for (auto* source : pinnedSources)
                              if (auto* item = source->getRootItem())
                              {
                                  pinnedFolders->addSubItem (item);
                                  item->setOpen (false);
                              } });
}

juce::PopupMenu UserSamplePage::createContextMenu (juce::TreeViewItem& item)
{
    juce::PopupMenu menu;

    // Menu actions run after the menu closes, so each holds a SafePointer and does nothing if the
    // page has gone.
    const auto safeThis = juce::Component::SafePointer<UserSamplePage> (this);

    // Any folder can be pinned, not only those below the listed places.
    if (&item == pinnedFolders.get())
    {
        menu.addItem (TRANS ("Pin a folder..."), [safeThis]
                      {
                          if (safeThis != nullptr)
                              safeThis->choosePinnedFolder(); });
        return menu;
    }

    const auto path = item.getUniqueName();
    auto* fileItem = dynamic_cast<FileListTreeItem*> (&item);

    // Direct children of the heading are the pinned folders themselves, so they get Unpin.
    if (item.getParentItem() == pinnedFolders.get())
    {
        menu.addItem (TRANS ("Unpin"), [safeThis, path]
                      {
                          if (safeThis != nullptr)
                              safeThis->unpin (path); });
        menu.addSeparator();
    }
    else if (item.mightContainSubItems() && item.getParentItem() != rootItem.get())
    {
        auto underPinned = false;
        // Walks every ancestor, so folders anywhere below a pinned folder are not offered Pin.
        for (auto* parent = item.getParentItem(); parent != nullptr; parent = parent->getParentItem())
            underPinned = underPinned || parent == pinnedFolders.get();

        if (! underPinned)
        {
            // Pin is shown disabled when the path is already pinned.
            menu.addItem (TRANS ("Pin"), ! getPinnedPaths().contains (path), false, [safeThis, path]
                          {
                              if (safeThis != nullptr)
                                  safeThis->pin (path); });
            menu.addSeparator();
        }
    }

    // A placeholder row stands for a folder: it has nothing to play.
    if (fileItem != nullptr && ! item.mightContainSubItems())
    {
        const juce::File file (path);
        menu.addItem (TRANS ("Preview play"), [safeThis, file]
                      {
                          if (safeThis != nullptr)
                              safeThis->loadAndPlay (file); });
        menu.addSeparator();
    }

    // Revealing needs only the path, so this action keeps no pointer to the page.
    menu.addItem (TRANS ("Show in file manager"), [path]
                  { common::FileManagerReveal::reveal (juce::File (path)); });
    return menu;
}

void UserSamplePage::mouseUp (const juce::MouseEvent& e)
{
    // The menu opens asynchronously, so mouseUp returns before a choice is made.
    if (auto* item = SampleTreeMenu::itemForRightClick (*tree, e))
    {
        auto menu = createContextMenu (*item);
        if (menu.getNumItems() > 0)
            menu.showMenuAsync ({});
    }
}

void UserSamplePage::choosePinnedFolder()
{
    // The chooser is kept in a member because launchAsync returns at once and the dialog must
    // outlive this call; it starts at the home folder.
    folderChooser = std::make_unique<juce::FileChooser> (TRANS ("Pin a folder..."), options.folders.getHomeFolder(), juce::String(), true);
    const auto safeThis = juce::Component::SafePointer<UserSamplePage> (this);
    folderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [safeThis] (const juce::FileChooser& chooser)
                                {
                                    const auto folder = chooser.getResult();

                                    // A result that is not an existing folder, such as the empty
                                    // File of a cancel, pins nothing.
                                    if (safeThis != nullptr && folder.isDirectory())
                                        safeThis->pin (folder.getFullPathName());
                                });
}

void UserSamplePage::onTreeFocusChanged() { previewer.stopOwnPreview(); }
bool UserSamplePage::onSpaceKey() { return previewer.spaceKeyStateChanged (*tree); }

void UserSamplePage::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
    g.setColour (findColour (juce::ListBox::outlineColourId));
    g.drawRect (getLocalBounds(), 1);
}

void UserSamplePage::paintOverChildren (juce::Graphics& g)
{
    // The message shows only while the results tree is visible and empty and the search is done,
    // so it does not flash while results are still arriving.
    if (! resultsTree->isVisible() || resultsRoot->getNumSubItems() > 0 || ! isSearchFinished())
        return;

    g.setColour (findColour (juce::DirectoryContentsDisplayComponent::textColourId).withMultipliedAlpha (0.6f));
    g.setFont (juce::Font (14.0f));
    // Drawn across the top 40 px of the results tree.
    g.drawText (TRANS ("No matching files"), resultsTree->getBounds().withHeight (40), juce::Justification::centred, true);
}

void UserSamplePage::resized()
{
    auto area = getLocalBounds().reduced (1);
    searchField.setBounds (area.removeFromTop (searchFieldHeight));
    // Both trees share the area below the search field; only one is visible at a time.
    tree->setBounds (area);
    resultsTree->setBounds (area);
}

void UserSamplePage::setSearchText (const juce::String& text)
{
    // Every keystroke starts over: the previous search stops first.
    search.reset();
    stopTimer();
    // Deletes the previous result rows.
    resultsRoot->clearSubItems();

    const auto query = text.trim();
    // Trimming makes a query of only spaces count as empty, so typing "  " shows the folder tree
    // again.
    const auto searching = query.isNotEmpty();
    tree->setVisible (! searching);
    resultsTree->setVisible (searching);

    if (! searching)
        return;

    FileSearch::Options searchOptions;
    searchOptions.query = query;
    searchOptions.maxResults = maxSearchResults;

    // The search covers the folder of every main and pinned source.
    for (auto* source : mainSources)
        searchOptions.roots.add (source->getFolder());
    for (auto* source : pinnedSources)
        searchOptions.roots.add (source->getFolder());

    search = std::make_unique<FileSearch> (searchOptions);
    // Results are polled every 30 ms rather than pushed.
    startTimer (30);
}

bool UserSamplePage::isSearchFinished() const noexcept { return search == nullptr || search->isFinished(); }

void UserSamplePage::timerCallback()
{
    // A tick after the search was reset just stops the timer.
    if (search == nullptr)
        return stopTimer();

    // Read before taking: what was found before it finished is all taken.
    const auto finished = search->isFinished();
    // Result rows drag as user samples whose source is named "Search".
    const auto description = padkit::ui::DragDescription::makeUserSample ("Search");

    // Each tick appends only the results found since the previous one.
    for (const auto& file : search->takeNewResults())
        resultsRoot->addSubItem (new SearchResultItem (file, description));

    // The final repaint lets paintOverChildren show the empty-result message once nothing was
    // found.
    if (finished)
    {
        stopTimer();
        repaint();
    }
}

void UserSamplePage::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&)
{
    // While a row is dragged, the slot view area is highlighted as a drop target;
    // dragOperationEnded hides it again.
    padkit::ui::Spotlight::showDropHighlight (padkit::ui::Spotlight::slotViewArea);
}

void UserSamplePage::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    padkit::ui::Spotlight::hideDropHighlight();
}
} // namespace padkit::browse
