// The editor tells the user when the data set could not be read or saved.

#include "common/AppSettings.h"
#include "common/CheckedFileWriter.h"
#include "padkit/PadkitComponent.h"
#include "padkit/dataset/PdkBank.h"
#include "padkit/dataset/PdkModel.h"
#include "padkit/service/PadkitService.h"
#include "padkit/ui/MessageManager.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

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
