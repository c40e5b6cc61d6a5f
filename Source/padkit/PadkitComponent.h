#pragma once

#include "common/LocaleNotifier.h"
#include "padkit/PadkitCommandTarget.h"
#include "padkit/ui/ProgressTaskRunner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace padkit::service
{
class PadkitService;
class MessageResolver;
} // namespace padkit::service
namespace padkit::ui
{
class EditorUserInterface;
class MessageManager;
} // namespace padkit::ui

namespace padkit
{
class ExportVerifySetting;
}
namespace padkit::browse
{
class BrowseViewModel;
class BrowseView;
} // namespace padkit::browse
namespace padkit::bank
{
class BankViewModel;
class BankView;
} // namespace padkit::bank
namespace padkit::slot
{
class SlotViewModel;
class SlotPadViewModel;
class SlotView;
class SlotPadPanel;
} // namespace padkit::slot
namespace padkit::slot_detail
{
class SlotDetailViewModel;
class SlotDetailView;
} // namespace padkit::slot_detail

namespace padkit
{
class LongCommandFactory;

/** The root of the editor: creates and owns the service with its data set,
    the message bubbles, the view models and the views, wires them together and
    lays the views out. It holds no editing logic. */
class PadkitComponent : public juce::Component
{
public:
    PadkitComponent();
    ~PadkitComponent() override;

    /** A new target for the editor's menu commands; the caller owns it. */
    std::unique_ptr<PadkitCommandTarget> createCommandTarget (juce::ApplicationCommandManager& commandManager);

    /** Registers everything that shows translated text, once each. */
    void attachLocaleNotifier (common::LocaleNotifier* notifier);

    void paint (juce::Graphics& g) override;
    void resized() override;

    padkit::service::PadkitService& getService() noexcept { return *service; }
    /** The long commands the File menu's dialogs start on the service. */
    padkit::ui::ILongCommandFactory& getLongCommands() noexcept;
    padkit::ui::MessageManager& getMessageManager() noexcept { return *messageManager; }
    juce::Component& getMessageHost() noexcept { return messageHost; }
    padkit::bank::BankView* getBankView() noexcept { return bankView.get(); }
    padkit::browse::BrowseView* getBrowseView() noexcept { return browseView.get(); }
    padkit::slot::SlotView* getSlotView() noexcept { return slotView.get(); }
    padkit::slot::SlotPadPanel* getSlotPadPanel (int slot) noexcept;
    padkit::slot_detail::SlotDetailView* getSlotDetailView() noexcept { return slotDetailView.get(); }

    /** Where the views sit after the last layout, whether or not a view is
        there yet. */
    juce::Rectangle<int> getBankViewArea() const noexcept { return bankViewArea; }
    juce::Rectangle<int> getSlotViewArea() const noexcept { return slotViewArea; }
    juce::Rectangle<int> getSlotDetailViewArea() const noexcept { return slotDetailViewArea; }
    juce::Rectangle<int> getBrowseViewArea() const noexcept { return browseViewArea; }
    juce::Rectangle<float> getFirstArrowArea() const noexcept { return firstArrowArea; }
    juce::Rectangle<float> getSecondArrowArea() const noexcept { return secondArrowArea; }

    static constexpr int upperRowHeight = 350;
    static constexpr int arrowHeight = 26;
    static constexpr juce::uint32 arrowColour = 0xff232323;

private:
    void showKeptUnreadableFiles();
    void layOutViews();

    std::unique_ptr<padkit::service::PadkitService> service;
    padkit::ui::ProgressTaskRunner taskRunner;
    std::unique_ptr<ExportVerifySetting> exportVerifySetting;
    juce::Component messageHost;
    std::unique_ptr<padkit::ui::MessageManager> messageManager;
    std::unique_ptr<LongCommandFactory> longCommands;
    std::unique_ptr<padkit::ui::EditorUserInterface> userInterface;
    std::unique_ptr<padkit::service::MessageResolver> messageResolver;
    std::unique_ptr<padkit::browse::BrowseViewModel> browseViewModel;
    std::unique_ptr<padkit::bank::BankViewModel> bankViewModel;
    std::unique_ptr<padkit::slot::SlotViewModel> slotViewModel;
    std::unique_ptr<padkit::slot::SlotPadViewModel> slotPadViewModel;
    std::unique_ptr<padkit::slot_detail::SlotDetailViewModel> slotDetailViewModel;

    std::unique_ptr<padkit::browse::BrowseView> browseView;
    std::unique_ptr<padkit::bank::BankView> bankView;
    std::unique_ptr<padkit::slot::SlotView> slotView;
    std::unique_ptr<padkit::slot_detail::SlotDetailView> slotDetailView;

    // The wordmark, parsed once from padkit::SvgImages::logo.
    std::unique_ptr<juce::Drawable> logo;

    juce::Rectangle<int> bankViewArea, slotViewArea, slotDetailViewArea, browseViewArea;
    juce::Rectangle<float> firstArrowArea, secondArrowArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadkitComponent)
};
} // namespace padkit
