/*
 * Builds hostile files in a fresh temporary folder and checks that common::JsonFile::readChecked
 * turns each into the expected status, with a void value whenever the status is not ok. Two
 * further tests hold parseBounded to the same nesting limit for text, and check that strings
 * written by toText parse back unchanged.
 */
#include "common/JsonFile.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
// One parameter row: a name that also becomes the test's name, a lambda that puts the hostile
// thing at the given path (doing nothing leaves it missing), and the status readChecked must give.
struct HostileJson
{
    const char* name;
    std::function<void (const juce::File&)> make;
    common::JsonFile::ReadResult::Status expected;
};

// Writes plain text with no Unicode header bytes and "\n" line endings, so the reader sees exactly
// the characters given.
void writeText (const juce::File& file, const juce::String& text)
{
    file.replaceWithText (text, false, false, "\n");
}

// Balanced bracket nesting of the given depth: nested (3) is "[[[]]]". The 32 and 33 rows put the
// depth limit between them.
juce::String nested (int depth)
{
    return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth);
}

using Status = common::JsonFile::ReadResult::Status;

const HostileJson hostileCases[] = {
    { "missing", [] (const juce::File&) {}, Status::missing },
    { "valid object", [] (const juce::File& f)
      { writeText (f, R"({"favorite": 2, "bank": []})"); },
      Status::ok },
    { "truncated", [] (const juce::File& f)
      { writeText (f, R"({"favorite": 2, "bank": [{"bank_na)"); },
      Status::unreadable },
    { "empty", [] (const juce::File& f)
      { f.replaceWithText ({}); },
      Status::ok }, // parses to nothing: the record's shape check refuses it
    { "NaN", [] (const juce::File& f)
      { writeText (f, R"({"favorite": NaN})"); },
      Status::unreadable },
    { "100000 levels", [] (const juce::File& f)
      { writeText (f, nested (100000)); },
      Status::unreadable },
    { "33 levels", [] (const juce::File& f)
      { writeText (f, nested (33)); },
      Status::unreadable },
    { "32 levels", [] (const juce::File& f)
      { writeText (f, nested (32)); },
      Status::ok },
    { "brackets inside strings do not count", [] (const juce::File& f)
      { writeText (f, "{\"name\": \"" + juce::String::repeatedString ("[{", 5000) + "\"}"); },
      Status::ok },
    { "larger than the limit", [] (const juce::File& f)
      {
          juce::FileOutputStream out (f);
          // One byte over maxFileSize, and spaces are valid JSON whitespace, so only the size
          // check can refuse this file.
          out.writeRepeatedByte (' ', (size_t) common::JsonFile::maxFileSize + 1);
      },
      Status::unreadable },
    { "not UTF-8", [] (const juce::File& f)
      {
          const char bytes[] = "{\"slot_name\": \"\xff\xfe\"}";
          // The length leaves out the terminating null of the literal, so the file ends at the
          // closing brace.
          f.replaceWithData (bytes, sizeof (bytes) - 1);
      },
      Status::unreadable },
    { "a folder", [] (const juce::File& f)
      { f.createDirectory(); },
      Status::unreadable },
    { "a FIFO", [] (const juce::File& f)
      { ::mkfifo (f.getFullPathName().toRawUTF8(), 0644); },
      Status::unreadable },
};

// Holds no state; each parameter row sets up its own folder inside the test.
class BoundedJsonReader : public ::testing::TestWithParam<HostileJson>
{
};
} // namespace

// Every hostile file ends as a clean status, without crashing or hanging.
TEST_P (BoundedJsonReader, TurnsHostileFilesIntoAStatus)
{
    test::ScopedTempDir dir;
    const auto file = dir / "model.json";
    GetParam().make (file);

    const auto read = common::JsonFile::readChecked (file);
    EXPECT_EQ (read.status, GetParam().expected) << read.reason;

    // A refused file must not hand back a partly parsed value.
    if (read.status != Status::ok)
    {
        EXPECT_TRUE (read.value.isVoid());
    }
}

// Keeps only ASCII letters and digits, because gtest accepts only alphanumerics and underscores in
// parameter names; "100000 levels" becomes "100000levels".
INSTANTIATE_TEST_SUITE_P (Files, BoundedJsonReader, ::testing::ValuesIn (hostileCases), [] (const auto& testInfo)
                          { return juce::String (testInfo.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString(); });

TEST (BoundedJsonReader, ParsesPackageTextWithinTheSameLimits)
{
    juce::var result;
    // Text from packages is refused at the same depth as files.
    EXPECT_TRUE (common::JsonFile::parseBounded (nested (100000), result).failed());
    EXPECT_TRUE (common::JsonFile::parseBounded (R"({"bankcollection": []})", result).wasOk());
    EXPECT_TRUE (result.isObject());
}

// The framework escapes a character beyond 16 bits as a surrogate pair; the
// reader joins the pair, and leaves an escaped backslash before "u" alone.
TEST (BoundedJsonReader, ReadsBackEveryCharacterItWrote)
{
    // The first two names hold characters beyond 16 bits, which toText escapes as surrogate pairs;
    // the third holds an escaped backslash before "u" that must come back as typed.
    const juce::String names[] = {
        juce::String::fromUTF8 ("Kick \xf0\x9f\xa5\x81 \xed\x95\x9c"),
        juce::String::fromUTF8 ("\xf0\xa0\x80\x8b\xf0\x9f\x98\x80"),
        "C:\\ud83d\\ude00",
        "plain",
    };

    for (const auto& name : names)
    {
        // The juce::var built from it is reference-counted and owns the object, so no delete is
        // needed.
        auto* object = new juce::DynamicObject();
        object->setProperty ("slot_name", name);
        const auto text = common::JsonFile::toText (juce::var (object));

        juce::var result;
        ASSERT_TRUE (common::JsonFile::parseBounded (text, result).wasOk()) << text;
        EXPECT_EQ (result["slot_name"].toString(), name) << text;
    }
}
