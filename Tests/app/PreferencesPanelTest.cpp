// The preferences overlay inside the main window: its sections bound to the
// settings both ways, opening and closing, and the live language switch.

#include "MainComponent.h"
#include "common/updater/Updater.h"
#include "padkit/ui/UiTestHelpers.h"
#include "preferences/PreferencesComponent.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets a fresh MainComponent on the desktop with known settings, and TearDown deletes
// the settings singleton so the next test starts from a new instance.
struct PreferencesPanelFixture : ::testing::Test
{
    test::ScopedProjectDir project;
    std::unique_ptr<MainComponent> main;
    common::AppSettings* settings = nullptr;

    void SetUp() override
    {
        // These values are set before MainComponent is created; the toggle loop in the first test
        // expects every toggle it checks to start switched on.
        settings = common::AppSettingsSingleton::getInstance();
        settings->setGuiLangId ("en");
        settings->setShowTooltips (true);
        settings->setAutoUpdate (true);
        settings->setWarnDeleting (true);
        // On the desktop, as in the application: a change of language
        // refreshes the fonts of the windows there.
        main = std::make_unique<MainComponent>();
        main->setBounds (0, 0, 1280, 800);
        main->addToDesktop (0);
        main->setVisible (true);
        // Lets pending messages run so the window has settled before any check.
        test::pumpFor (50);
    }

    void TearDown() override
    {
        // The component is taken off the desktop and destroyed before the settings singleton is
        // deleted.
        main->removeFromDesktop();
        main.reset();
        common::AppSettingsSingleton::deleteInstance();
    }

    preferences::PreferencesComponent& panel()
    {
        // The panel is reached through the main command target; the cast checks that the component
        // there really is a PreferencesComponent.
        auto* p = dynamic_cast<preferences::PreferencesComponent*> (main->getMainCommandTarget().getPreferencesComponent());
        EXPECT_NE (p, nullptr);
        return *p;
    }

    template <typename Type>
    Type& item (int section, int index)
    {
        // Section and index count items in panel order; a wrong Type makes the cast fail, and the
        // failure message names the section and index.
        auto* c = dynamic_cast<Type*> (panel().getSection (section)->getItemComponent (index));
        EXPECT_NE (c, nullptr) << section << "/" << index;
        return *c;
    }

    // Below the update switch, when the build offers one.
    static int verifyToggleIndex() { return common::updater::Updater::isConfiguredInBuild() ? 2 : 1; }
    // The combo sits two items below the verify toggle, with the "Language" label between them: 4
    // when the update switch exists (header 0, update 1, verify 2, label 3), otherwise 3.
    static int languageComboIndex() { return verifyToggleIndex() + 2; }

    bool preferencesOffered()
    {
        // Menu index 0 is the File menu; the result is the enabled flag of the preferences item,
        // and false when that item is absent.
        const auto menu = main->getMenuBarModel().getMenuForIndex (0, {});
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == MainCommandTarget::preferencesCommand)
                return it.getItem().isEnabled;
        return false;
    }

    juce::StringArray visibleTexts()
    {
        // Only labels and buttons give text, so the combo box is skipped; the result keeps section
        // and item order and can be compared with a literal list.
        juce::StringArray texts;
        for (int s = 0; s < panel().getNumSections(); ++s)
            for (int i = 0; i < panel().getSection (s)->getNumItems(); ++i)
            {
                auto* c = panel().getSection (s)->getItemComponent (i);
                if (auto* label = dynamic_cast<juce::Label*> (c))
                    texts.add (label->getText());
                else if (auto* button = dynamic_cast<juce::Button*> (c))
                    texts.add (button->getButtonText());
            }
        return texts;
    }
};

TEST_F (PreferencesPanelFixture, SectionsFollowAndWriteTheSettingsAndThePanelOpensAndCloses)
{
    auto& p = panel();
    ASSERT_EQ (p.getNumSections(), 3);
    EXPECT_EQ (p.getSection (0)->getName(), "List Item Operation Settings");
    EXPECT_EQ (p.getSection (1)->getName(), "Interface");
    EXPECT_EQ (p.getSection (2)->getName(), "Application Settings");
    // The update switch is there only when the build has an update address.
    const bool updatesOffered = common::updater::Updater::isConfiguredInBuild();
    juce::StringArray expected ({ "List Item Operation Settings", "Confirm when overwriting", "Confirm when deleting", "Trim leading silence on assign", "Interface", "Show tooltips", "Application Settings", "Verify after export", "Language" });
    if (updatesOffered)
        expected.insert (7, "Check for updates automatically");
    EXPECT_EQ (visibleTexts(), expected);

    // It covers the editor, hidden until the command opens it; closing offers the command again.
    EXPECT_EQ (p.getParentComponent(), &main->getEditor());
    EXPECT_EQ (p.getBounds(), main->getEditor().getLocalBounds());
    EXPECT_FALSE (p.isVisible());
    ASSERT_TRUE (main->getCommandManager().invokeDirectly (MainCommandTarget::preferencesCommand, false));
    EXPECT_TRUE (p.isVisible());
    // While the panel is open, the File menu item that opens it is disabled.
    EXPECT_FALSE (preferencesOffered());
    p.getCloseButton().triggerClick();
    test::pumpUntil ([&]
                     { return ! p.isVisible(); });
    EXPECT_FALSE (p.isVisible());
    EXPECT_TRUE (preferencesOffered());
    p.setVisible (true);
    // An ordinary key is consumed (true) without closing the panel; only Escape closes it.
    EXPECT_TRUE (p.keyPressed (juce::KeyPress ('x')));
    EXPECT_TRUE (p.isVisible());
    EXPECT_TRUE (p.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (p.isVisible());

    // A control writes its setting; a setting changed elsewhere moves the control.
    struct Case
    {
        int section, index;
        // The key is held by reference so the loop can compare addresses with the static
        // identifiers, as the auto-update skip below does.
        const juce::Identifier& key;
    };
    // Each case turns its setting off with a click, then sets it back to true directly and waits
    // for the toggle to follow, so every case ends in the state it started from.
    for (const auto& c : { Case{ 0, 1, common::AppSettings::PidWarnOverwriting }, Case{ 0, 2, common::AppSettings::PidWarnDeleting }, Case{ 1, 1, common::AppSettings::PidShowTooltips }, Case{ 2, 1, common::AppSettings::PidAutoUpdate }, Case{ 2, verifyToggleIndex(), common::AppSettings::PidVerifyAfterExport } })
    {
        if (&c.key == &common::AppSettings::PidAutoUpdate && ! updatesOffered)
            continue;

        SCOPED_TRACE (c.key.toString());
        auto& toggle = item<juce::ToggleButton> (c.section, c.index);
        EXPECT_TRUE (toggle.getToggleState());
        toggle.triggerClick();
        EXPECT_TRUE (test::pumpUntil ([&]
                                      { return ! (bool) settings->getProperty (c.key, true); }));
        settings->setProperty (c.key, true);
        EXPECT_TRUE (test::pumpUntil ([&]
                                      { return toggle.getToggleState(); }));
    }

    // Trimming on assign starts off.
    auto& trimOnAssign = item<juce::ToggleButton> (0, 3);
    EXPECT_FALSE (trimOnAssign.getToggleState());
    trimOnAssign.triggerClick();
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return settings->getTrimSilenceOnAssign(); }));
    settings->setTrimSilenceOnAssign (false);
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return ! trimOnAssign.getToggleState(); }));

    // Turning tooltips off in the panel removes them at once.
    item<juce::ToggleButton> (1, 1).triggerClick();
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return ! main->hasTooltipWindow(); }));
    // Restores tooltips so that the setting is on again for the rest of the test.
    settings->setShowTooltips (true);

    settings->setGuiLangId ("nl");
    // Combo ids are list index plus one, as in the language test, so id 6 is the sixth entry of
    // the available list, which here has to be "nl".
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return item<juce::ComboBox> (2, languageComboIndex()).getSelectedId() == 6; }));
}

TEST_F (PreferencesPanelFixture, ChoosingALanguageRelabelsTheOpenWindowAtOnceInEveryLanguageWithoutClipping)
{
    auto& p = panel();
    p.setVisible (true);
    auto& combo = item<juce::ComboBox> (2, languageComboIndex());
    // Id 1 is the first entry of the available list, which matches the "en" set in SetUp.
    EXPECT_EQ (combo.getSelectedId(), 1);
    EXPECT_EQ (combo.getNumItems(), 9);

    const juce::File shots (ZENTO_SCREENSHOT_DIR);
    shots.createDirectory();
    const auto english = visibleTexts();

    // Nine entries, matching the combo's item count checked above.
    for (int index = 0; index < 9; ++index)
    {
        const auto id = settings->getAvailableGuiLangList()[index].langId;
        SCOPED_TRACE (id);
        combo.setSelectedId (index + 1);
        // Waiting for both the stored id and the translated "File" in the menu bar shows that the
        // change reached the whole window, not only the settings.
        ASSERT_TRUE (test::pumpUntil ([&]
                                      { return settings->getGuiLangId() == id && main->getMenuBarModel().getMenuBarNames()[0] == TRANS ("File"); }));
        // A short pump lets the relabelled components lay out and repaint before they are
        // measured.
        test::pumpFor (20);

        const auto texts = visibleTexts();
        EXPECT_EQ (texts[0], TRANS ("List Item Operation Settings"));
        EXPECT_EQ (p.getCloseButton().getTooltip(), TRANS ("Close"));
        // Index 0 selects English again, so only the other languages must differ from the English
        // texts.
        if (index != 0)
        {
            EXPECT_NE (texts, english) << "the panel kept its English texts";
        }

        // Every text fits its control in the face of that language.
        for (int s = 0; s < p.getNumSections(); ++s)
            for (int i = 0; i < p.getSection (s)->getNumItems(); ++i)
            {
                auto* c = p.getSection (s)->getItemComponent (i);
                if (auto* toggle = dynamic_cast<juce::ToggleButton*> (c))
                {
                    // A toggle's text gets 30 pixels of allowance beyond its width in a 15 pt
                    // font, presumably for the tick box; a label gets 10 pixels beyond the width
                    // in its own font.
                    EXPECT_LE (juce::Font (15.0f).getStringWidthFloat (toggle->getButtonText()) + 30.0f, (float) toggle->getWidth()) << toggle->getButtonText();
                }
                else if (auto* label = dynamic_cast<juce::Label*> (c))
                {
                    EXPECT_LE (label->getFont().getStringWidthFloat (label->getText()) + 10.0f, (float) label->getWidth()) << label->getText();
                }
            }

        const auto image = main->createComponentSnapshot (main->getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (test::ui::savePng (image, shots.getChildFile ("preferences-" + id + ".png")));

        // The panel dims the editor and draws its box in the middle (probed
        // above the title: the sections may fill the box down to its bottom).
        const auto box = main->getLocalArea (&p, p.getDialogBounds());
        // The pixel probed is 4 pixels below the top edge of the dialog box, at its horizontal
        // centre, converted into the main component's coordinates; it has to show the alert
        // background colour.
        EXPECT_EQ (image.getPixelAt (box.getCentreX(), box.getY() + 4), p.findColour (juce::AlertWindow::backgroundColourId));
    }

    // The Japanese face is chosen with the language.
    settings->setGuiLangId ("ja");
    test::pumpFor (50);
    // A default 14 pt font reports the face chosen for the current language.
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr()->getName(), "Noto Sans CJK JP");
    settings->setGuiLangId ("en");
    test::pumpFor (50);
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr()->getName(), "DejaVu Sans");
}
} // namespace
