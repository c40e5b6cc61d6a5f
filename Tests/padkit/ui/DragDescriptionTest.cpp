// The texts drags between the editor's views carry: every form made and read
// back, and the malformed ones refused.

#include "padkit/ui/DragDescription.h"

#include <gtest/gtest.h>

namespace
{
using padkit::ui::DragDescription;

TEST (DragDescription, MakesEveryForm)
{
    // Row drags are the prefix, the row index, a comma and the name; an empty name keeps the
    // comma.
    EXPECT_EQ (DragDescription::makeSlot (2, "Kick"), "Slot_2,Kick");
    EXPECT_EQ (DragDescription::makeBank (14, "Live Set"), "Bank_14,Live Set");
    EXPECT_EQ (DragDescription::makeBankCollection (99, "Groove"), "BankCollection_99,Groove");
    EXPECT_EQ (DragDescription::makeBank (0, {}), "Bank_0,");
    // No selected row: the prefix alone.
    EXPECT_EQ (DragDescription::makeSlot (-1, "x"), "Slot_");
    EXPECT_EQ (DragDescription::makeBank (-1, "x"), "Bank_");
    EXPECT_EQ (DragDescription::makeBankCollection (-1, "x"), "BankCollection_");
    EXPECT_EQ (DragDescription::makeFactorySample(), "FactorySample");
    EXPECT_EQ (DragDescription::makeUserSample ("Music"), "UserSample_Music");
}

// A text is accepted only if it starts with the asked prefix. The prefix must be followed by a
// decimal index of zero or more with no sign or space, then exactly one comma and a name, which
// may be empty.
TEST (DragDescription, ParsesRowDragsAndRefusesBadForms)
{
    struct Case
    {
        const char* description;
        const char* prefix;
        int index; // -1: refused
        const char* name;
    };

    // Bank_ is not how BankCollection_1 begins, so that drag is refused as a bank.
    const Case cases[] = {
        { "Slot_3,Snare", DragDescription::slotPrefix, 3, "Snare" },
        { "Bank_0,", DragDescription::bankPrefix, 0, "" },
        { "Bank_12,Live(2)", DragDescription::bankPrefix, 12, "Live(2)" },
        { "BankCollection_57,Big Room", DragDescription::bankCollectionPrefix, 57, "Big Room" },
        { "Bank_3,Name_with_underscores", DragDescription::bankPrefix, 3, "Name_with_underscores" },
        // A name with a comma cannot be told from a third token.
        { "Bank_3,Drums, Bass", DragDescription::bankPrefix, -1, "" },
        { "Bank_", DragDescription::bankPrefix, -1, "" },
        { "Bank_3", DragDescription::bankPrefix, -1, "" },
        { "Bank_,Name", DragDescription::bankPrefix, -1, "" },
        { "Bank_x,Name", DragDescription::bankPrefix, -1, "" },
        { "Bank_-1,Name", DragDescription::bankPrefix, -1, "" },
        { "Bank_ 3,Name", DragDescription::bankPrefix, -1, "" },
        // Another kind of drag, or a prefix inside the text.
        { "Slot_1,Kick", DragDescription::bankPrefix, -1, "" },
        { "BankCollection_1,Kick", DragDescription::bankPrefix, -1, "" },
        { "xBank_1,Kick", DragDescription::bankPrefix, -1, "" },
        { "FactorySample", DragDescription::slotPrefix, -1, "" },
        { "", DragDescription::slotPrefix, -1, "" },
    };

    // For refused cases the only check is that parse returns no value.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        const auto item = DragDescription::parse (c.description, c.prefix);

        if (c.index < 0)
        {
            EXPECT_FALSE (item.has_value());
            continue;
        }

        ASSERT_TRUE (item.has_value());
        EXPECT_EQ (item->index, c.index);
        EXPECT_EQ (item->name, juce::String (c.name));
    }
}

// Whatever makeBank builds from these names, parse gives back the same index and name.
TEST (DragDescription, RoundTripsWhatTheViewsMake)
{
    for (const auto& name : { "A", "", "Live(3)", "x_y" })
    {
        const auto item = DragDescription::parse (DragDescription::makeBank (7, name), DragDescription::bankPrefix);
        ASSERT_TRUE (item.has_value()) << name;
        EXPECT_EQ (item->index, 7);
        EXPECT_EQ (item->name, juce::String (name));
    }
}

// isSample accepts FactorySample and UserSample_ texts, even UserSample_ alone, but not a row drag
// whose name is FactorySample.
TEST (DragDescription, SamplesAndAudioFiles)
{
    EXPECT_TRUE (DragDescription::isSample ("FactorySample"));
    EXPECT_TRUE (DragDescription::isSample ("UserSample_Home"));
    EXPECT_TRUE (DragDescription::isSample ("UserSample_"));
    EXPECT_FALSE (DragDescription::isSample ("Slot_1,FactorySample"));
    EXPECT_FALSE (DragDescription::isSample ("Bank_1,x"));
    EXPECT_FALSE (DragDescription::isSample ({}));

    // Extensions match without regard to case, as b.WAV shows.
    for (const auto& name : { "a.mp3", "b.WAV", "c.m4a", "d.aiff", "e.aif", "f.flac", "g.fla", "h.mp4" })
        EXPECT_TRUE (DragDescription::isAudioFileName (name)) << name;

    // Only the final extension counts: a.mp3.txt is refused, and so is mp3 with no dot.
    for (const auto& name : { "notes.txt", "mp3", "a.mp3.txt", "", "folder" })
        EXPECT_FALSE (DragDescription::isAudioFileName (name)) << name;

    // The file is judged by its name alone; the test does not create it.
    EXPECT_TRUE (DragDescription::isAudioFile (juce::File ("/tmp/Drums/loop 1.wav")));
}
} // namespace
