// The editor tells the user when the data set could not be read or saved.

#include "WindowTeardown.h"
#include "common/AppSettings.h"
#include "common/CheckedFileWriter.h"
#include "common/ClockTimer.h"
#include "padkit/PadkitComponent.h"
#include "padkit/dataset/PdkBank.h"
#include "padkit/dataset/PdkModel.h"
#include "padkit/service/PadkitService.h"
#include "padkit/slot/SlotView.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/MessageManager.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::AlertWindow* currentAlert()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}
} // namespace

TEST (EditorDataSafety, AKeptUnreadableModelIsAnnouncedAndItsSamplesStay)
{
    test::ScopedProjectDir project;
    common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");

    const auto modelFolder = project.get().getChildFile ("model");
    ASSERT_TRUE (modelFolder.getChildFile ("samples").createDirectory());
    ASSERT_TRUE (modelFolder.getChildFile ("model.json").replaceWithText ("{\"bank\": [ {\"slot\": "));
    const auto sample = modelFolder.getChildFile ("samples/kept.wav");
    ASSERT_TRUE (sample.replaceWithText ("not looked at"));

    {
        padkit::PadkitComponent editor;
        ASSERT_TRUE (test::pumpUntil ([]
                                      { return currentAlert() != nullptr; },
                                      5000));
        EXPECT_TRUE (currentAlert()->getDescription().contains ("could not be read")) << currentAlert()->getDescription();
        EXPECT_TRUE (currentAlert()->getDescription().contains ("model.json.unreadable-"));
        currentAlert()->exitModalState (0);
        test::pumpFor (50);
    }

    EXPECT_TRUE (sample.existsAsFile());
    common::AppSettingsSingleton::deleteInstance();
}

TEST (EditorDataSafety, AFailedAutosaveIsShownAsABubble)
{
    test::ScopedProjectDir project;
    common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");

    padkit::PadkitComponent editor;
    editor.setSize (1280, 775);
    auto& dataSet = editor.getService().getDataSet();
    dataSet.getModel()->getBankList().getUnchecked (0)->setBankName ("unsaved");

    {
        common::CheckedFileWriter::ScopedFault fault (common::CheckedFileWriter::ScopedFault::Step::rename);
        EXPECT_TRUE (dataSet.saveAll().failed());
    }

    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return editor.getMessageManager().getNumQueued() > 0 || editor.getMessageManager().getBubble().isVisible(); },
                                  2000));

    // The change is still there to be written at the next chance.
    EXPECT_TRUE (dataSet.saveAll().wasOk());
    common::AppSettingsSingleton::deleteInstance();
}

namespace
{
/** The editor in a window of its own on a fresh data set, with files dropped
    onto its slot rows as the window's peer receives them from a file manager. */
struct EditorDropFixture : ::testing::Test
{
    common::ClockTimer::ManualClock clock; // message bubbles end when the test says
    test::ScopedProjectDir project;
    test::ScopedTempDir files;
    std::unique_ptr<padkit::PadkitComponent> editor;

    void SetUp() override
    {
        common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");
        editor = std::make_unique<padkit::PadkitComponent>();
        editor->setSize (1280, 775);
        editor->addToDesktop (0);
        editor->setVisible (true);
        test::deliverPendingMessages();
    }

    void TearDown() override
    {
        test::app::closeDialogsAndFades();
        editor->removeFromDesktop();
        editor.reset();
        common::AppSettingsSingleton::deleteInstance();
    }

    bool slotHasAudio (int slot)
    {
        auto& s = *editor->getService().getDataSet().getModel()->getBankList().getUnchecked (0)->getSlotList().getUnchecked (slot);
        return s.getTimeLengthSec() > 0.0;
    }

    /** Drag and drop as XDND delivers them; true when the window took the drop. */
    bool drop (const juce::File& file, int row)
    {
        auto& table = editor->getSlotView()->getTable();
        juce::ComponentPeer::DragInfo drag;
        drag.files = { file.getFullPathName() };
        drag.position = editor->getLocalArea (&table, table.getRowPosition (row, true)).getCentre().withX (editor->getLocalArea (&table, table.getLocalBounds()).getCentreX() - 40);
        auto* peer = editor->getPeer();

        if (! peer->handleDragMove (drag))
        {
            peer->handleDragExit (drag);
            return false;
        }

        const auto used = peer->handleDragDrop (drag);
        test::deliverPendingMessages(); // the drop itself arrives by a posted call
        return used;
    }

    juce::StringArray messages() { return editor->getMessageManager().getQueuedTexts(); }
};
} // namespace

// A FIFO or a device named like audio would block or never end a reader: the
// drop is refused with a message, the slot stays empty and nothing hangs.
TEST_F (EditorDropFixture, ADroppedFifoOrDeviceIsRefusedWithoutOpeningIt)
{
    const auto fifo = files / "pipe.wav";
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    const auto device = files / "zero.wav";
    ASSERT_EQ (::symlink ("/dev/zero", device.getFullPathName().toRawUTF8()), 0);

    for (const auto& [file, row] : { std::pair{ fifo, 0 }, std::pair{ device, 1 } })
    {
        SCOPED_TRACE (file.getFileName());
        drop (file, row);
        EXPECT_FALSE (slotHasAudio (row));
        EXPECT_TRUE (test::pumpUntil ([&]
                                      { return ! messages().isEmpty(); }))
            << "the refusal was not explained";

        // The message ends, so that the next refusal shows its own.
        EXPECT_TRUE (test::pumpUntil ([&]
                                      { clock.advance (3000); return messages().isEmpty(); }));
    }
}

// While a long command works on the data set behind its progress window, a
// drop cannot change the set under it; once the command is over it can.
TEST_F (EditorDropFixture, ADropWhileALongCommandRunsIsRefused)
{
    const auto wav = test::writeStereoWav (files / "Kick.wav", 0.5, 48000.0, [] (int n)
                                           { return 0.5f * std::sin ((float) n * 0.05f); });
    std::atomic<bool> release{ false };
    ASSERT_TRUE (padkit::ui::DialogHelper::startCommand ("Backup", "", [&release] (juce::ThreadWithProgressWindow* window)
                                                         {
                                                             while (! release && ! window->threadShouldExit())
                                                                 juce::Thread::sleep (5); }));
    ASSERT_TRUE (test::pumpUntil ([]
                                  { return padkit::ui::DialogHelper::isCommandRunning()
                                           && juce::Component::getCurrentlyModalComponent() != nullptr; }));

    drop (wav, 0); // the window takes it, but the editor behind the progress window never gets it
    EXPECT_FALSE (slotHasAudio (0));

    release = true;
    ASSERT_TRUE (test::pumpUntil ([]
                                  { return ! padkit::ui::DialogHelper::isCommandRunning(); },
                                  10000));
    test::app::closeDialogsAndFades();
    EXPECT_TRUE (drop (wav, 0));
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return slotHasAudio (0); }));
}
