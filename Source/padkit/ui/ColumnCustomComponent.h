#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::ui
{
/** The base of the custom cells of the editor's tables. A custom cell would
    swallow the clicks that select a row or open the table's context menu; this
    one listens to the row it sits in and hands those clicks to the table.
    Subclasses draw in paintColumn().
*/
class ColumnCustomComponent : public juce::Component
{
public:
    /** The child that fills the cell: it carries the tooltip, paints through
        its owner and passes its clicks to the row. */
    class Content : public juce::Component,
                    public juce::SettableTooltipClient
    {
    public:
        explicit Content (ColumnCustomComponent& owner);

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        ColumnCustomComponent& owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
    };

    explicit ColumnCustomComponent (juce::TableListBox* table);
    ~ColumnCustomComponent() override;

    virtual void setRow (int newRow);
    int getRow() const noexcept { return row; }

    /** Draws the cell; empty here. */
    virtual void paintColumn (juce::Graphics&, int width, int height);

    void setTooltip (const juce::String& text);
    Content& getContent() noexcept { return *content; }

    void resized() override;
    void parentHierarchyChanged() override;

    // As mouse listener of the row.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::Component::SafePointer<juce::Component> rowComponent;
    juce::Component::SafePointer<juce::TableListBox> table;
    int row = -1;
    std::unique_ptr<Content> content;

    bool isInsideCell (const juce::MouseEvent&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColumnCustomComponent)
};
} // namespace padkit::ui
