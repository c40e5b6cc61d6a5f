// The whole editor, filled, in every interface language: one screenshot per
// language ("editor-<lang>.png" in the build folder's screenshot folder), and
// the texts that matter most checked to be translated in place, and every
// label, button and column title checked to show its whole text.

#include "MainComponent.h"
#include "common/AppSettings.h"
#include "padkit/browse/BrowseView.h"
#include "padkit/service/PadkitService.h"
#include "padkit/slot/SlotView.h"
#include "padkit/ui/TextFit.h"
#include "padkit/ui/UiTestHelpers.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

TEST (EditorLanguages, TheFilledEditorInEveryLanguage)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
    test::ScopedProjectDir project;
    test::ScopedTempDir sources;
    auto* settings = common::AppSettingsSingleton::getInstance();
    settings->setGuiLangId ("en");

    {
        // On the desktop, as in the application: a change of language
        // refreshes the fonts of the windows there.
        MainComponent main;
        main.setBounds (0, 0, 1280, 800);
        main.addToDesktop (0);
        main.setVisible (true);
        auto& editor = main.getEditor();
        auto& service = editor.getService();

        const auto wav = test::writeStereoWav (sources / "Break Loop 96.wav", 2.0, 48000.0, [] (int n)
                                               { return (n % 24000) < 3000 ? 0.8f * std::sin ((float) n * 0.02f) * (1.0f - (float) (n % 24000) / 3000.0f) : 0.0f; });
        ASSERT_TRUE (service.selectBank (0));
        for (int slot = 0; slot < 3; ++slot)
            ASSERT_TRUE (service.assignAudioFile (slot, wav));
        ASSERT_TRUE (service.changeBankName (0, "Live Set"));
        ASSERT_TRUE (service.selectSlot (2));

        const juce::File dir (ZENTO_SCREENSHOT_DIR);
        dir.createDirectory();

        struct Language
        {
            const char* id;
            const char* totalLabel; // the slot list's "Total", in that language
        };

        for (const auto& language : { Language{ "en", "Total" }, Language{ "fr", nullptr }, Language{ "de", "Gesamt" }, Language{ "es", nullptr }, Language{ "it", nullptr }, Language{ "nl", nullptr }, Language{ "pt", nullptr }, Language{ "zh-CN", nullptr }, Language{ "ja", nullptr } })
        {
            SCOPED_TRACE (language.id);
            settings->setGuiLangId (language.id);
            test::pumpFor (150);

            if (language.totalLabel != nullptr)
            {
                EXPECT_EQ (TRANS ("Total"), juce::String (language.totalLabel));
            }

            // Every language but English (and Italian, which says "File" too) translates the menu bar.
            const auto menus = main.getMenuBarModel().getMenuBarNames();
            const juce::String id (language.id);
            EXPECT_EQ (menus[0] == "File", id == "en" || id == "it");

            const auto cut = test::ui::findCutTexts (main);
            EXPECT_TRUE (cut.isEmpty()) << "cut short:\n  " << cut.joinIntoString ("\n  ");

            const auto image = main.createComponentSnapshot (main.getLocalBounds(), true, 1.0f);
            EXPECT_TRUE (test::ui::savePng (image, dir.getChildFile ("editor-" + juce::String (language.id) + ".png")));
        }

        settings->setGuiLangId ("en");
        test::pumpFor (50);
        main.removeFromDesktop();
    }

    common::AppSettingsSingleton::deleteInstance();
}
