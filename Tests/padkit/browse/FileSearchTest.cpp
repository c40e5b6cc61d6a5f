/*
 * Checks text folding for name matching, then runs FileSearch over a temporary tree and reads its
 * results once it reports finished. The expected order puts shallow files before deep ones, reads
 * a root that lies inside another root only once, and shows a result limit cutting the search and
 * being reported.
 */
#include "padkit/browse/FileSearch.h"
#include "common/FoldedText.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using padkit::browse::FileSearch;

TEST (FoldedText, NamesMatchWhateverTheirCaseAccentsAndNormalForm)
{
    const juce::String decomposedCafe (juce::CharPointer_UTF8 ("Cafe\xcc\x81 Loop.wav")); // e + combining acute
    const juce::String composedCafe (juce::CharPointer_UTF8 ("Caf\xc3\xa9 Loop.wav"));
    const juce::String umlaut (juce::CharPointer_UTF8 ("M\xc3\xbc"
                                                       "ller Kick.WAV"));

    const struct
    {
        juce::String name, query;
        bool matches;
    } cases[] = {
        { "Deep Kick 01.wav", "kick", true },
        { "Deep Kick 01.wav", "DEEP K", true },
        { "Deep Kick 01.wav", "snare", false },
        { decomposedCafe, "cafe", true },
        { composedCafe, "cafe", true },
        { decomposedCafe, composedCafe.upToFirstOccurrenceOf (" ", false, false), true },
        { composedCafe, decomposedCafe.upToFirstOccurrenceOf (" ", false, false).toUpperCase(), true },
        { umlaut, "mull", true },
        { umlaut, juce::String (juce::CharPointer_UTF8 ("M\xc3\x9c")), true },
        { "Hat.wav", "", true },
    };

    // Only the query is folded before the call, so contains gets the raw name. The composed and
    // decomposed names still match, which means the name's folding happens inside contains. The
    // empty query matches every name.
    for (const auto& c : cases)
        EXPECT_EQ (common::FoldedText::contains (c.name, common::FoldedText::fold (c.query)), c.matches) << c.name << " / " << c.query;
}

TEST (FileSearch, FindsAudioFilesBelowTheRootsShallowFirstUpToTheLimit)
{
    test::ScopedTempDir dir;
    for (const auto* path : { "home/Kick.wav", "home/a/b/c/Deep Kick.flac", "home/Music/kick 2.mp3", "home/Music/kick.txt", "home/.cache/kick.wav", "other/KICK 3.aif", "home/snare.wav" })
    {
        (dir / path).getParentDirectory().createDirectory();
        (dir / path).replaceWithText ("x");
    }
    // The link points home at itself, so following links would loop forever; no file under
    // home/loop appears in the expected list.
    ASSERT_TRUE ((dir / "home").createSymbolicLink (dir / "home/loop", true));

    auto collect = [] (FileSearch& search)
    {
        juce::StringArray names;
        EXPECT_TRUE (test::pumpUntil ([&]
                                      { return search.isFinished(); }));
        for (const auto& f : search.takeNewResults())
            names.add (f.getRelativePathFrom (f.getParentDirectory().getParentDirectory()));
        return names;
    };

    // Home holds Music: it is read once. No hidden folders, no text files, no link loops.
    FileSearch search ({ { dir / "home", dir / "home/Music", dir / "other" }, "kick", 100 });
    EXPECT_EQ (collect (search).joinIntoString ("|"), "home/Kick.wav|other/KICK 3.aif|Music/kick 2.mp3|c/Deep Kick.flac");
    EXPECT_FALSE (search.reachedLimit());

    // The query's case differs from the file names; with a limit of 2, exactly two results come
    // back and reachedLimit reports the cut.
    FileSearch limited ({ { dir / "home", dir / "other" }, "KICK", 2 });
    EXPECT_EQ (collect (limited).size(), 2);
    EXPECT_TRUE (limited.reachedLimit());

    // A search that is dropped while it runs stops with it.
    auto running = std::make_unique<FileSearch> (FileSearch::Options{ { juce::File ("/") }, "zzzz-never-there", 10 });
    running.reset();
}
