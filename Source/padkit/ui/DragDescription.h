#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace padkit::ui
{
/** The texts that drags inside the editor carry, made and read in this one
    place. A target decides by the prefix, and for rows of its own table by the
    drag's source component.

    Row drags carry the first selected row and that row's name, "Slot_2,Kick";
    the prefix alone means no row was selected. Sample drags carry no file: the
    target reads the selected item of the tree the drag came from.
*/
struct DragDescription
{
    static constexpr const char* slotPrefix = "Slot_";
    static constexpr const char* bankPrefix = "Bank_";
    static constexpr const char* bankCollectionPrefix = "BankCollection_";
    static constexpr const char* factorySample = "FactorySample";
    static constexpr const char* userSamplePrefix = "UserSample_";

    /** A row or collection index with its name, as read from a row drag. */
    struct Item
    {
        int index = -1;
        juce::String name;
    };

    static juce::String makeSlot (int row, const juce::String& name) { return makeIndexed (slotPrefix, row, name); }
    static juce::String makeBank (int row, const juce::String& name) { return makeIndexed (bankPrefix, row, name); }
    static juce::String makeBankCollection (int index, const juce::String& name) { return makeIndexed (bankCollectionPrefix, index, name); }
    static juce::String makeFactorySample() { return factorySample; }
    static juce::String makeUserSample (const juce::String& sourceName) { return juce::String (userSamplePrefix) + sourceName; }

    /** Reads a row drag of the given prefix. Empty when the text has another
        prefix or does not split into exactly an index and a name, so a name
        with a comma in it is refused rather than cut. */
    static std::optional<Item> parse (const juce::String& description, const char* prefix);

    /** A drag of a factory or user sample from one of the browser's trees. */
    static bool isSample (const juce::String& description);

    /** The file names a drop from the file manager may carry. */
    static bool isAudioFile (const juce::File& file);
    static bool isAudioFileName (const juce::String& fileName);

    DragDescription() = delete;

private:
    static juce::String makeIndexed (const char* prefix, int index, const juce::String& name);
};
} // namespace padkit::ui
