#pragma once

// Where the editor's controls lie in a main window of a given size, for the
// tests that drive the real application from outside: the same layout code,
// run in this process on an empty data set.

#include "MainComponent.h"
#include "common/AppSettings.h"
#include "padkit/bank/BankView.h"
#include "padkit/browse/BrowseView.h"
#include "padkit/browse/SamplePage.h"
#include "padkit/browse/UserSamplePage.h"
#include "padkit/slot/SlotView.h"
#include "padkit/slot_detail/AudioThumbnailComponent.h"
#include "padkit/slot_detail/SlotDetailView.h"
#include "support/TestHelpers.h"

namespace test::app
{
struct EditorLayout
{
    juce::Point<int> slotRows[4], pads[4], bankRows[9], exportButton, searchField;

    // The slot detail view: the start time's text, the guide's hint button,
    // the loop button, the gain knob's "+" and the knob itself.
    juce::Point<int> startTime, hint, loop, gainUp, bpm, gainKnob;

    // The editing aids: trim, normalise, the snap switch, and the estimate's
    // row (its "Use" button is at the row's right end once an estimate shows).
    juce::Point<int> trimSilence, normalize, snap;
    juce::Rectangle<int> bpmEstimate;

    // The waveform strip, in the window's client area.
    juce::Rectangle<int> waveform;

    // The closed drawer's strip, and a point inside the collection once the
    // drawer is open.
    juce::Point<int> collectionStrip, collectionDrop;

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

            auto& search = editor.getBrowseView()->getSamplePage().getUserPage().getSearchField();
            searchField = centreOf (search, search.getLocalBounds());

            auto& detail = *editor.getSlotDetailView();
            auto& startSlider = detail.getStartTime().getSlider();
            startTime = centreOf (startSlider, startSlider.getLocalBounds());
            hint = centreOf (detail.getHintButton(), detail.getHintButton().getLocalBounds());
            loop = centreOf (detail.getLoopButton(), detail.getLoopButton().getLocalBounds());
            auto& gainUpButton = detail.getGainSlider().getIncreaseButton();
            gainUp = centreOf (gainUpButton, gainUpButton.getLocalBounds());
            auto& knob = detail.getGainSlider().getSlider();
            gainKnob = centreOf (knob, knob.getLocalBounds());
            bpm = centreOf (detail.getBpmLabel(), detail.getBpmLabel().getLocalBounds());
            waveform = main.getLocalArea (&detail.getThumbnail(), detail.getThumbnail().getLocalBounds());
            trimSilence = centreOf (detail.getTrimSilenceButton(), detail.getTrimSilenceButton().getLocalBounds());
            normalize = centreOf (detail.getNormalizeButton(), detail.getNormalizeButton().getLocalBounds());
            snap = centreOf (detail.getSnapButton(), detail.getSnapButton().getLocalBounds());
            bpmEstimate = main.getLocalArea (&detail.getBpmEstimate(), detail.getBpmEstimate().getLocalBounds());

            auto& browse = *editor.getBrowseView();
            auto& strip = browse.getOpenCloseButton();
            collectionStrip = centreOf (strip, strip.getLocalBounds());
            const auto browseArea = main.getLocalArea (&browse, browse.getLocalBounds());
            collectionDrop = { browseArea.getX() + padkit::browse::BrowseView::drawerWidth / 2, browseArea.getCentreY() };
        }
        common::AppSettingsSingleton::deleteInstance();
    }
};
} // namespace test::app
