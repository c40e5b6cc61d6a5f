#pragma once

// Where the editor's controls lie in a main window of a given size, for the
// tests that drive the real application from outside: the same layout code,
// run in this process on an empty data set.

#include "MainComponent.h"
#include "common/AppSettings.h"
#include "padkit/bank/BankView.h"
#include "padkit/slot/SlotView.h"
#include "support/TestHelpers.h"

namespace test::app
{
struct EditorLayout
{
    juce::Point<int> slotRows[4], pads[4], bankRows[9], exportButton;

    EditorLayout (int width, int height)
    {
        test::ScopedProjectDir project;
        common::AppSettingsSingleton::getInstance()->setGuiLangId ("en");
        {
            MainComponent main;
            main.setSize (width, height);
            auto& editor = main.getEditor();
            const auto centreOf = [&main] (juce::Component& c, juce::Rectangle<int> area)
            { return main.getLocalArea (&c, area).getCentre(); };

            auto& slotTable = editor.getSlotView()->getTable();
            for (int i = 0; i < 4; ++i)
            {
                // Over the name, away from the number and loop cells.
                slotRows[i] = centreOf (slotTable, slotTable.getRowPosition (i, true)).withX (centreOf (slotTable, slotTable.getLocalBounds()).x - 40);
                auto& pad = editor.getSlotPadPanel (i)->getPadButton();
                pads[i] = centreOf (pad, pad.getLocalBounds());
            }

            auto& bankTable = editor.getBankView()->getTable();
            for (int i = 0; i < 9; ++i)
                bankRows[i] = centreOf (bankTable, bankTable.getRowPosition (i, true)).withX (centreOf (bankTable, bankTable.getLocalBounds()).x - 40);

            auto& exportButtonComp = editor.getBankView()->getExportButton();
            exportButton = centreOf (exportButtonComp, exportButtonComp.getLocalBounds());
        }
        common::AppSettingsSingleton::deleteInstance();
    }
};
} // namespace test::app
