/*
 * Checks the bank collection: it stores copies of banks with their WAVs, follows index rules for
 * reordering, caps its size at DeviceLimits::maxCollectionBanks, writes and reads its JSON, and
 * autosaves after a rename. The fixture loads from a JSON path in a temporary folder and saves at
 * once, so every test starts from a written, empty collection that is not dirty. Every bank added
 * comes from one reusable source bank, which is renamed before each copy.
 */
#include "DataSetTestHelpers.h"
#include "common/JsonFile.h"
#include "padkit/dataset/PdkBankCollectionImpl.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using namespace padkit::dataset;

namespace
{
struct CollectionTest : ::testing::Test
{
    // dir holds the collection's own folder and scratch holds the source bank and the WAVs
    // fillSlot writes, so copied files can be told apart from their originals.
    test::ScopedTempDir dir, scratch;
    juce::File jsonFile = dir / "bankcollection/bankcollection.json";
    PdkBankCollectionImpl collection;
    PdkBank::Ptr source = PdkBank::createInstance();

    // Saving right after the load clears the dirty flag, so later isDirty checks show only what
    // the test itself did.
    void SetUp() override
    {
        source->initialize (scratch / "model");
        collection.loadFromJsonFile (jsonFile);
        collection.saveIfNeeded();
    }

    // add copies the bank, so the same source object can be added again under a new name; returns
    // the copy, or nullptr when the collection refuses it.
    PdkBank::Ptr addNamed (const juce::String& name)
    {
        source->setBankName (name);
        return collection.add (source.get());
    }

    // Bank names in collection order, so an ordering can be checked as one joined string such as
    // bcdea.
    juce::StringArray names() const
    {
        juce::StringArray result;

        for (auto* bank : collection)
            result.add (bank->getBankName());

        return result;
    }
};
} // namespace

TEST_F (CollectionTest, AddCopiesTheBankAndItsWavsIntoTheCollectionFolder)
{
    ASSERT_TRUE (test::fillSlot (*source->getSlotList().getUnchecked (2), scratch.get(), "Clap", 500, 1));
    const auto added = addNamed ("A");
    ASSERT_NE (added, nullptr);
    // The result is a new object: the collection holds the copy at index 0 and does not hold the
    // source.
    EXPECT_NE (added.get(), source.get());
    EXPECT_EQ (collection.indexOf (added.get()), 0);
    EXPECT_EQ (collection.indexOf (source.get()), -1);

    const auto wav = added->getSlotList().getUnchecked (2)->getActualAudioFilePath();
    // The copied WAV lives in the collection's samples folder, not in scratch where fillSlot wrote
    // it.
    EXPECT_EQ (wav, dir / "bankcollection/samples/Clap.wav");
    EXPECT_TRUE (wav.existsAsFile());
    EXPECT_TRUE (collection.isDirty());

    // Removing deletes the bank's WAV files once the file that no longer
    // names them has been saved.
    collection.remove (0);
    EXPECT_TRUE (wav.exists());
    EXPECT_EQ (collection.size(), 0);
    collection.saveIfNeeded();
    EXPECT_FALSE (wav.exists());
}

TEST_F (CollectionTest, OrderOperationsFollowTheirIndexRules)
{
    for (auto name : { "a", "b", "c", "d", "e" })
        addNamed (name);

    // A target past the end puts the bank last: a moves from the front to the end, giving bcdea.
    collection.move (0, 99);
    EXPECT_EQ (names().joinIntoString (""), "bcdea");
    // A source index past the end is ignored.
    collection.move (7, 0);
    EXPECT_EQ (names().joinIntoString (""), "bcdea");
    collection.move (4, 0);
    EXPECT_EQ (names().joinIntoString (""), "abcde");
    // Swapping an index with itself or with one out of range leaves the order as it was.
    collection.swap (1, 1);
    collection.swap (0, 10);
    EXPECT_EQ (names().joinIntoString (""), "abcde");
    collection.swap (0, 4);
    EXPECT_EQ (names().joinIntoString (""), "ebcda");

    source->setBankName ("x");
    // A negative index appends x, and an index equal to the size appends y; z goes before the bank
    // at 1, so ebcda becomes ezbcdaxy.
    collection.insert (-1, source.get());
    source->setBankName ("y");
    collection.insert (collection.size(), source.get());
    source->setBankName ("z");
    collection.insert (1, source.get());
    EXPECT_EQ (names().joinIntoString (""), "ezbcdaxy");

    // Saving first makes the dirty check after remove(-1) show that an out-of-range remove still
    // marks the collection dirty.
    collection.saveIfNeeded();
    collection.remove (-1);
    EXPECT_TRUE (collection.isDirty()); // even when nothing changed
    EXPECT_EQ (collection.size(), 8);
    // Subscripts out of range return nullptr instead of failing.
    EXPECT_EQ (collection[-1], nullptr);
    EXPECT_EQ (collection[8], nullptr);
}

TEST_F (CollectionTest, HoldsAtMostOneHundredBanks)
{
    for (int i = 0; i < DeviceLimits::maxCollectionBanks; ++i)
        ASSERT_NE (addNamed (juce::String (i)), nullptr);

    collection.saveIfNeeded();
    // The saved text is kept to show that the refused calls below write nothing.
    const auto before = jsonFile.loadFileAsString();

    // When full, add and insert both return nullptr, as does add with a null bank, and none of
    // them marks the collection dirty.
    EXPECT_EQ (addNamed ("full"), nullptr);
    EXPECT_EQ (collection.insert (0, source.get()), nullptr);
    EXPECT_EQ (collection.add (nullptr), nullptr);
    EXPECT_EQ (collection.size(), DeviceLimits::maxCollectionBanks);
    EXPECT_FALSE (collection.isDirty());
    EXPECT_EQ (jsonFile.loadFileAsString(), before);

    // Full, it still takes a replacement in place; a copy that fails leaves
    // the entry it was to replace as it was.
    source->setBankName ("new");
    ASSERT_NE (collection.replace (5, source.get()), nullptr);
    EXPECT_EQ (names()[5], "new");
    EXPECT_EQ (collection.size(), DeviceLimits::maxCollectionBanks);

    // Slot 1 names a WAV that is then deleted, so copying this source fails.
    ASSERT_TRUE (test::fillSlot (*source->getSlotList().getUnchecked (1), scratch.get(), "Gone", 500, 1));
    ASSERT_TRUE (source->getSlotList().getUnchecked (1)->getActualAudioFilePath().deleteFile());
    source->setBankName ("broken");
    EXPECT_EQ (collection.replace (6, source.get()), nullptr);
    // Entry 6 keeps the name "6" it got in the fill loop.
    EXPECT_EQ (names()[6], "6");
    // An index equal to the size is no valid target for replace, even though insert accepts it.
    EXPECT_EQ (collection.replace (DeviceLimits::maxCollectionBanks, source.get()), nullptr);
    EXPECT_EQ (collection.size(), DeviceLimits::maxCollectionBanks);
}

TEST_F (CollectionTest, JsonRoundTripLimitAndStoredSize)
{
    addNamed ("first");
    addNamed ("second");
    collection.saveIfNeeded();

    const auto json = common::JsonFile::read (jsonFile);
    // The root holds only the bankcollection array; each entry has bank_number equal to its index,
    // its name and numSlotsPerBank slots.
    ASSERT_EQ (json["bankcollection"].size(), 2);
    EXPECT_EQ (json["bankcollection"][1]["bank_number"], juce::var (1));
    EXPECT_EQ (json["bankcollection"][1]["bank_name"], juce::var ("second"));
    EXPECT_EQ (json["bankcollection"][1]["slot"].size(), DeviceLimits::numSlotsPerBank);
    EXPECT_EQ (json.getDynamicObject()->getProperties().size(), 1);

    // A file with more than 100 banks loads the first 100; its size is still reported.
    juce::Array<juce::var> many;

    // Each of the 120 minimal entries holds only its index as bank_name, so entry 99 can be
    // recognised after the load.
    for (int i = 0; i < 120; ++i)
    {
        auto* bank = new juce::DynamicObject();
        bank->setProperty ("bank_name", juce::String (i));
        many.add (juce::var (bank));
    }

    auto* root = new juce::DynamicObject();
    root->setProperty ("bankcollection", many);
    common::JsonFile::writeAtomically (jsonFile, juce::var (root));

    // The static probe counts every entry in the file, beyond the load limit.
    EXPECT_EQ (PdkBankCollection::staticDetectStoredCollectionSize (jsonFile), 120);
    collection.loadFromJsonFile (jsonFile);
    EXPECT_EQ (collection.size(), DeviceLimits::maxCollectionBanks);
    // Loading a list cut to 100 entries leaves the collection clean.
    EXPECT_FALSE (collection.isDirty());
    EXPECT_EQ (collection[99]->getBankName(), "99");

    // A missing file and unparseable JSON both report a size of 0.
    EXPECT_EQ (PdkBankCollection::staticDetectStoredCollectionSize (dir / "missing.json"), 0);
    (dir / "broken.json").replaceWithText ("[1, 2");
    EXPECT_EQ (PdkBankCollection::staticDetectStoredCollectionSize (dir / "broken.json"), 0);
}

TEST_F (CollectionTest, RenamingABankSchedulesASave)
{
    auto added = addNamed ("old");
    collection.saveIfNeeded();
    ASSERT_FALSE (collection.isDirty());

    // The rename reaches the collection through a change message, so messages are pumped before
    // the collection reports dirty with its timer running.
    added->setBankName ("new");
    test::pumpFor (20);
    EXPECT_TRUE (collection.isDirty());
    EXPECT_TRUE (collection.isTimerRunning());
    // Calling the timer callback directly performs the scheduled write without waiting.
    collection.timerCallback();
    EXPECT_EQ (common::JsonFile::read (jsonFile)["bankcollection"][0]["bank_name"], juce::var ("new"));
}
