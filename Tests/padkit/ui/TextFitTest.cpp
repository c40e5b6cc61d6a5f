// The check the screenshot tests rely on to find texts cut short: it must
// find a cut or shrunk text in each kind of control, and pass one that fits.

#include "padkit/ui/TextFit.h"
#include "padkit/ui/UiTestHelpers.h"

#include <gtest/gtest.h>

TEST (TextFit, FindsCutAndShrunkTextsInLabelsButtonsTogglesAndHeaders)
{
    padkit::LookAndFeel lf;
    test::ui::ScopedDefaultLookAndFeel installed (lf);

    juce::Component root;
    root.setSize (600, 200);
    root.setVisible (true);
    juce::Label fits, cut, twoLines;
    juce::TextButton button;
    juce::ToggleButton toggle;
    juce::TableHeaderComponent header;
    for (auto* c : std::initializer_list<juce::Component*>{ &fits, &cut, &twoLines, &button, &toggle, &header })
        root.addAndMakeVisible (c);

    fits.setText ("Total", juce::dontSendNotification);
    fits.setBounds (0, 0, 80, 20);
    cut.setText ("Gesamtspieldauer der Bank", juce::dontSendNotification);
    cut.setBounds (0, 20, 80, 20);
    twoLines.setText ("A long text wraps onto a second line", juce::dontSendNotification);
    twoLines.setBounds (0, 40, 150, 40);
    button.setButtonText ("Abbrechen");
    button.setBounds (0, 80, 40, 24);
    toggle.setButtonText ("Bestätigung vor dem Überschreiben");
    toggle.setBounds (0, 110, 120, 20);
    header.addColumn ("Dauer", 1, 200);
    header.addColumn ("Wiedergabemodus", 2, 50);
    header.setBounds (0, 140, 250, 24);

    const auto found = test::ui::findCutTexts (root);
    const juce::StringArray expected{ "Gesamtspieldauer der Bank", "Abbrechen", "Bestätigung vor dem Überschreiben", "Wiedergabemodus" };
    EXPECT_EQ (found.size(), expected.size()) << found.joinIntoString ("\n");
    for (const auto& text : expected)
        EXPECT_TRUE (found.joinIntoString ("\n").contains ("\"" + text + "\"")) << text;

    // A control out of sight is not looked at.
    cut.setVisible (false);
    EXPECT_EQ (test::ui::findCutTexts (root).size(), expected.size() - 1);
}
