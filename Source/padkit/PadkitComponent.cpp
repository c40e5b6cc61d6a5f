#include "padkit/PadkitComponent.h"

#include "common/AppConstants.h"
#include "common/crash/CrashReporter.h"
#include "common/player/AudioPlayer.h"
#include "padkit/ExportVerifySetting.h"
#include "padkit/LongCommandFactory.h"
#include "padkit/PadkitSvgImages.h"
#include "padkit/bank/BankView.h"
#include "padkit/bank/BankViewModel.h"
#include "padkit/browse/BankCollectionPage.h"
#include "padkit/browse/BrowseView.h"
#include "padkit/browse/BrowseViewModel.h"
#include "padkit/dataset/DeviceLimits.h"
#include "padkit/dataset/PdkDataSetImpl.h"
#include "padkit/service/MessageResolver.h"
#include "padkit/service/PadkitService.h"
#include "padkit/slot/SlotPadPanel.h"
#include "padkit/slot/SlotPadViewModel.h"
#include "padkit/slot/SlotView.h"
#include "padkit/slot/SlotViewModel.h"
#include "padkit/slot_detail/SlotDetailView.h"
#include "padkit/slot_detail/SlotDetailViewModel.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/EditorUserInterface.h"
#include "padkit/ui/MessageManager.h"
#include "padkit/ui/Spotlight.h"

namespace padkit
{
PadkitComponent::PadkitComponent()
{
    // The service opens the data set: model.json and bankcollection.json are read here.
    service = std::make_unique<padkit::service::PadkitService>();
    exportVerifySetting = std::make_unique<ExportVerifySetting> (service->getDataSet());

    addAndMakeVisible (messageHost);
    messageHost.setAlwaysOnTop (true);
    messageManager = std::make_unique<padkit::ui::MessageManager> (messageHost);

    messageResolver = std::make_unique<padkit::service::MessageResolver>();
    messageResolver->onLanguageChanged();
    // The service shows its messages and the export's drive selection
    // through this interface, which it never sees the windows behind.
    longCommands = std::make_unique<LongCommandFactory> (*service);
    userInterface = std::make_unique<padkit::ui::EditorUserInterface> (messageManager.get(), *longCommands);
    service->setUserInterface (userInterface.get());
    service->setMessageResolver (messageResolver.get());
    service->setBackgroundTaskRunner (&taskRunner);

    // A failed autosave is shown, never silent; the record stays dirty and is
    // written again at its next change.
    service->getDataSet().setSaveFailureCallback ([this] (const juce::String& message)
                                                  { messageManager->add (message, padkit::ui::MessageType::Error); });
    showKeptUnreadableFiles();

    // A preview whose file cannot be played says so; a machine without sound
    // output says so at the first preview.
    auto* player = common::player::AudioPlayer::getInstance();
    player->setErrorHandler ([this]
                             { messageManager->add (messageResolver->getErrorMessage (padkit::service::ErrorCode::FileMissing), padkit::ui::MessageType::Error); });
    player->setNoOutputHandler ([this]
                                { messageManager->add (TRANS ("No audio output device was found: previews play silently."), padkit::ui::MessageType::Warning); });
    // A crash report names the output the previews were playing on.
    player->setDeviceSetupHandler ([] (const juce::AudioDeviceManager::AudioDeviceSetup& setup)
                                   { common::crash::CrashReporter::setAudioDevice (setup.outputDeviceName, setup.sampleRate, setup.bufferSize); });

    browseViewModel = std::make_unique<padkit::browse::BrowseViewModel> (*service);
    bankViewModel = std::make_unique<padkit::bank::BankViewModel> (*service);
    slotViewModel = std::make_unique<padkit::slot::SlotViewModel> (*service);
    slotPadViewModel = std::make_unique<padkit::slot::SlotPadViewModel> (*service);
    slotDetailViewModel = std::make_unique<padkit::slot_detail::SlotDetailViewModel> (*service);

    service->setBrowseVM (browseViewModel.get());
    service->setBankVM (bankViewModel.get());
    service->setSlotVM (slotViewModel.get());
    service->setSlotPadVM (slotPadViewModel.get());
    service->setSlotDetailVM (slotDetailViewModel.get());

    if (const auto logoXml = juce::parseXML (juce::String::fromUTF8 (padkit::SvgImages::logo)))
        logo = juce::Drawable::createFromSVG (*logoXml);

    browseView = std::make_unique<padkit::browse::BrowseView> (*browseViewModel);
    browseView->setName ("browseView");
    browseViewModel->addObserver (browseView->getBankCollectionPage());
    addAndMakeVisible (*browseView);

    bankView = std::make_unique<padkit::bank::BankView> (*bankViewModel);
    bankView->setName ("bankView");
    addAndMakeVisible (*bankView);
    bankViewModel->addObserver (bankView.get());
    service->addClipboardObserver (bankView.get());
    browseView->getCollectionPage().bankTimeSec = [view = bankView.get()] (int bankIndex)
    { return view->getTimeSec (bankIndex); };

    slotView = std::make_unique<padkit::slot::SlotView> (*slotViewModel, slotPadViewModel.get());
    slotView->setName ("slotView");
    addAndMakeVisible (*slotView);
    slotViewModel->addObserver (slotView.get());
    service->addClipboardObserver (slotView.get());

    for (int i = 0; i < padkit::dataset::DeviceLimits::numSlotsPerBank; ++i)
        slotPadViewModel->addObserver (slotView->getSlotPadPanel (i));

    slotDetailView = std::make_unique<padkit::slot_detail::SlotDetailView> (*slotDetailViewModel);
    slotDetailView->setName ("slotDetailView");
    slotDetailViewModel->addObserver (slotDetailView.get());
    addAndMakeVisible (*slotDetailView);

    // Hidden until a guide runs or a sample is dragged onto the slot list.
    auto* spotlight = padkit::ui::Spotlight::getInstance();
    addChildComponent (spotlight);
    spotlight->addClipArea (padkit::ui::Spotlight::slotViewArea, slotView.get(), false, {}, padkit::ui::Spotlight::allPlacements);

    // The browse view, registered as observer of its view model, is added
    // here by the issue that builds it.
}

PadkitComponent::~PadkitComponent()
{
    // The overlay points into the views; it goes before them.
    if (auto* spotlight = padkit::ui::Spotlight::getInstanceWithoutCreating())
        removeChildComponent (spotlight);
    padkit::ui::Spotlight::deleteInstance();

    // First, so that no preview plays into views that are going and the
    // player's handlers, which reach the bubbles, go with it.
    common::player::AudioPlayer::deleteInstance();

    // A long command still running is cancelled and waited for before the
    // service it works on goes.
    padkit::ui::DialogHelper::deleteAllResources();

    // No view may be told anything once it is gone.
    slotDetailViewModel->removeObserver (slotDetailView.get());
    service->removeClipboardObserver (slotView.get());
    slotViewModel->removeObserver (slotView.get());
    browseViewModel->removeObserver (browseView->getBankCollectionPage());
    service->removeClipboardObserver (bankView.get());
    bankViewModel->removeObserver (bankView.get());

    for (int i = 0; i < padkit::dataset::DeviceLimits::numSlotsPerBank; ++i)
        slotPadViewModel->removeObserver (slotView->getSlotPadPanel (i));

    // Nothing may reach the view models or the bubbles once they are gone.
    service->getDataSet().setSaveFailureCallback (nullptr);
    service->setSlotDetailVM (nullptr);
    service->setSlotPadVM (nullptr);
    service->setSlotVM (nullptr);
    service->setBankVM (nullptr);
    service->setBrowseVM (nullptr);
    service->setMessageResolver (nullptr);
    service->setUserInterface (nullptr);

    logo.reset();
    slotDetailView.reset();
    slotView.reset();
    bankView.reset();
    browseView.reset();
    slotDetailViewModel.reset();
    slotPadViewModel.reset();
    slotViewModel.reset();
    bankViewModel.reset();
    browseViewModel.reset();
    messageResolver.reset();
    userInterface.reset();
    longCommands.reset();
    messageManager.reset();
    // The message host is a member and goes next; the service, and with it the
    // data set writing its pending changes, goes last.
}

padkit::slot::SlotPadPanel* PadkitComponent::getSlotPadPanel (int slot) noexcept
{
    return slotView != nullptr ? slotView->getSlotPadPanel (slot) : nullptr;
}

padkit::ui::ILongCommandFactory& PadkitComponent::getLongCommands() noexcept { return *longCommands; }

std::unique_ptr<PadkitCommandTarget> PadkitComponent::createCommandTarget (juce::ApplicationCommandManager& commandManager)
{
    return std::make_unique<PadkitCommandTarget> (commandManager, *service, *longCommands);
}

void PadkitComponent::attachLocaleNotifier (common::LocaleNotifier* notifier)
{
    if (notifier == nullptr)
        return;

    // The notifier's listener list ignores an observer it already has.
    notifier->addObserver (messageResolver.get());

    for (auto* view : { static_cast<juce::Component*> (browseView.get()), static_cast<juce::Component*> (bankView.get()), static_cast<juce::Component*> (slotView.get()), static_cast<juce::Component*> (slotDetailView.get()) })
        if (auto* observer = dynamic_cast<common::LocaleObserver*> (view))
            notifier->addObserver (observer);
}

//==============================================================================
void PadkitComponent::resized()
{
    layOutViews();

    const auto bounds = getLocalBounds();
    const auto strip = juce::jmin (bounds.getHeight(), 34);
    messageHost.setBounds (bounds.getX() + (bounds.getWidth() - 800) / 2,
                           bounds.getBottom() - strip + (strip - 20) / 2,
                           800,
                           20);
}

void PadkitComponent::layOutViews()
{
    using Track = juce::Grid::TrackInfo;
    using Fr = juce::Grid::Fr;
    using Px = juce::Grid::Px;

    juce::Grid grid;
    grid.templateRows = { Track (Px (upperRowHeight)), Track (Fr (1)) };
    grid.templateColumns = { Track (Fr (1)), Track (Fr (1)), Track (Fr (1)) };
    grid.rowGap = Px (30);
    grid.columnGap = Px (10);
    grid.autoRows = Track (Fr (1));
    grid.autoColumns = Track (Fr (1));
    grid.autoFlow = juce::Grid::AutoFlow::column;
    grid.justifyItems = juce::Grid::JustifyItems::stretch;
    grid.alignItems = juce::Grid::AlignItems::stretch;
    grid.justifyContent = juce::Grid::JustifyContent::stretch;
    grid.alignContent = juce::Grid::AlignContent::stretch;

    auto itemFor = [] (juce::Component* view)
    { return view != nullptr ? juce::GridItem (*view) : juce::GridItem(); };

    grid.items.add (itemFor (bankView.get()));
    grid.items.add (itemFor (slotView.get()));
    grid.items.add (itemFor (slotDetailView.get()));

    auto browse = itemFor (browseView.get());
    browse.row.start = 2;
    browse.column.start = 1;
    browse.column.end = juce::GridItem::Span (3);
    grid.items.add (browse);

    const auto bounds = getLocalBounds();
    grid.performLayout ({ bounds.getX() + 10,
                          bounds.getY() + 10,
                          juce::jmax (0, bounds.getWidth() - 20),
                          juce::jmax (0, bounds.getHeight() - 44) });

    bankViewArea = grid.items.getReference (0).currentBounds.toNearestInt();
    slotViewArea = grid.items.getReference (1).currentBounds.toNearestInt();
    slotDetailViewArea = grid.items.getReference (2).currentBounds.toNearestInt();
    browseViewArea = grid.items.getReference (3).currentBounds.toNearestInt();

    auto arrowBetween = [] (juce::Rectangle<int> left, juce::Rectangle<int> right)
    {
        return juce::Rectangle<int> (left.getRight(),
                                     left.getY() + (left.getHeight() - arrowHeight) / 2,
                                     right.getX() - left.getRight(),
                                     arrowHeight)
            .toFloat();
    };

    firstArrowArea = arrowBetween (bankViewArea, slotViewArea);
    secondArrowArea = arrowBetween (slotViewArea, slotDetailViewArea);
}

void PadkitComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));

    g.setColour (juce::Colour (arrowColour));

    for (const auto& area : { firstArrowArea, secondArrowArea })
    {
        juce::Path triangle;
        triangle.addTriangle (area.getX(), area.getY(), area.getX(), area.getY() + (float) arrowHeight, area.getRight(), area.getY() + (float) arrowHeight / 2.0f);
        g.fillPath (triangle);
    }

    g.setColour (juce::Colours::black);
    const auto bandTop = browseViewArea.getY() - 10;
    g.fillRect (0, bandTop, getWidth(), juce::jmax (0, getHeight() - bandTop));

    if (logo != nullptr)
        logo->drawAt (g, (float) (getWidth() - 110), (float) (getHeight() - 23), 1.0f);
}
void PadkitComponent::showKeptUnreadableFiles()
{
    // A stored file that could not be read was moved aside and the set opened
    // without it: the user has to know before editing over it.
    juce::StringArray lines;

    for (const auto& kept : service->getDataSet().getKeptUnreadableFiles())
        lines.add (padkit::dataset::PdkDataSetImpl::describeKeptFile (kept));

    if (lines.isEmpty())
        return;

    juce::MessageManager::callAsync ([text = lines.joinIntoString ("\n\n")]
                                     { juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, common::AppConstants::getAppName(), text); });
}

} // namespace padkit
