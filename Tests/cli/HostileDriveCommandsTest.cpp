// Damaged and hostile drives and backup packages, each made from a genuine
// export or backup of the tool: every one is refused with its message and a
// non-zero status, and no file anywhere in the test's folder changes.

#include "ToolRunner.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_cryptography/juce_cryptography.h>
#include <signal.h>
#include <sys/stat.h>

namespace
{
/** What a case works on: a data set with samples in the device set and the
    collection, a drive holding its export, a package holding its backup, and
    a folder elsewhere that links on the drive may lead to. */
struct Setting
{
    // Root of one case's folder tree. Every other path is derived from it, so a Setting built on a
    // fresh copy of the folder works on that copy only.
    juce::File work;

    juce::File data() const { return work.getChildFile ("data"); }
    juce::File drive() const { return work.getChildFile ("drive"); }
    // The device folder inside the drive. Damage cases address its bank folders and files by
    // relative names such as 01/Kick.wav.
    juce::File device() const { return drive().getChildFile ("Orvelle/ZENTO-8"); }
    juce::File settings() const { return device().getChildFile ("ZENTO-8SETTINGS.json"); }
    juce::File package() const { return work.getChildFile ("set.zip"); }
    juce::File elsewhere() const { return work.getChildFile ("elsewhere"); }

    /** Runs zento8 on the data set; one that blocks is killed and fails. */
    test::ToolRun run (const juce::StringArray& args) const
    {
        // --data-dir comes before the command's own arguments, so every run works on this
        // setting's data folder.
        juce::StringArray all{ "--data-dir", data().getFullPathName() };
        all.addArray (args);
        const auto pid = test::startTool (work, all);
        // Sixty seconds from now. A damaged input that makes the tool wait forever, such as a FIFO
        // opened for reading, ends at this deadline instead of hanging the test.
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        int raw = 0;

        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop polls every 20
        // ms. If startTool gave no valid pid, the loop is skipped and the status becomes -1.
        while (pid > 0 && waitpid (pid, &raw, WNOHANG) == 0)
        {
            if (juce::Time::getMillisecondCounter() > deadline)
            {
                ::kill (pid, SIGKILL);
                // The blocking waitpid reaps the killed child. The "timed out" text lets a test
                // tell a hang from an ordinary refusal.
                waitpid (pid, &raw, 0);
                return { -1, {}, "timed out" };
            }

            juce::Thread::sleep (20);
        }

        // Only a normal exit yields the tool's status; a child ended by a signal reports -1.
        // Output is read back from the two files in the work folder, which describe leaves out.
        return { pid > 0 && WIFEXITED (raw) ? WEXITSTATUS (raw) : -1,
                 work.getChildFile ("stdout.txt").loadFileAsString(),
                 work.getChildFile ("stderr.txt").loadFileAsString() };
    }

    void replaceByLink (const juce::File& file, const juce::String& target) const
    {
        // symlink fails when the path exists, so the file or folder is removed first. The target
        // is stored as given: ../../elsewhere placed at drive/Orvelle/ZENTO-8 resolves from
        // drive/Orvelle, up two levels to the work folder, giving work/elsewhere.
        file.deleteRecursively();
        ASSERT_EQ (::symlink (target.toRawUTF8(), file.getFullPathName().toRawUTF8()), 0) << file.getFullPathName();
    }

    void replaceByFifo (const juce::File& file) const
    {
        file.deleteRecursively();
        // Nothing ever writes to this FIFO, so an ordinary open for reading waits; only a tool
        // that checks the file's type before opening it avoids blocking.
        ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0644), 0) << file.getFullPathName();
    }

    void changeSettings (const std::function<void (juce::var&)>& change) const
    {
        // Objects inside a juce::var are shared by reference. So change can edit nested banks and
        // slots through copies such as json["bank"][0], and the edits reach the tree written back
        // below.
        auto json = juce::JSON::parse (settings());
        change (json);
        ASSERT_TRUE (settings().replaceWithText (juce::JSON::toString (json)));
    }

    /** The backup rebuilt with only the entries the filter keeps. */
    void rebuildPackage (const std::function<bool (const juce::String& name)>& keep, const juce::String& extraEntry = {}) const
    {
        // Entries go in at compression level 9, stamped with the current time. An extra entry,
        // when given, is added first and holds just the four bytes RIFF.
        juce::ZipFile::Builder builder;

        if (extraEntry.isNotEmpty())
            builder.addEntry (new juce::MemoryInputStream ("RIFF", 4, true), 9, extraEntry, juce::Time::getCurrentTime());

        // The current package is read entry by entry, and each kept entry's decompressed bytes are
        // copied, so names and contents stay those of the genuine backup.
        juce::ZipFile zip (package());

        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            if (! keep (zip.getEntry (i)->filename))
                continue;

            std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
            juce::MemoryBlock bytes;
            in->readIntoMemoryBlock (bytes);
            builder.addEntry (new juce::MemoryInputStream (bytes, true), 9, zip.getEntry (i)->filename, juce::Time::getCurrentTime());
        }

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        // The package file is replaced by the rebuilt archive in one write.
        ASSERT_TRUE (package().replaceWithData (out.getData(), out.getDataSize()));
    }

    /** Every entry below the work folder, links and FIFOs included, never
        followed: relative path and what it is (content hash, link target). */
    juce::StringPairArray describe() const
    {
        juce::StringPairArray tree;

        // Links are not followed, so the walk stays inside the work folder and lists each link
        // once as an entry of its own.
        for (const auto& entry : juce::RangedDirectoryIterator (work, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
        {
            const auto file = entry.getFile();
            const auto path = file.getRelativePathFrom (work);
            struct stat info
            {
            };

            // stdout.txt and stderr.txt are skipped because every run rewrites them. lstat
            // describes the entry itself, never what a link leads to.
            if (path == "stdout.txt" || path == "stderr.txt" || ::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
                continue;

            // A link is recorded by its target. A FIFO falls to "other" without being opened,
            // since hashing it would block.
            if (S_ISLNK (info.st_mode))
                tree.set (path, "link to " + file.getLinkedTarget().getFullPathName());
            else if (S_ISREG (info.st_mode))
                tree.set (path, juce::MD5 (file).toHexString());
            else
                tree.set (path, S_ISDIR (info.st_mode) ? "folder" : "other");
        }

        return tree;
    }
};

// Writes a stereo 16-bit WAV at 44100 Hz. Both channels carry 0.25 × sin(i × frequency) for frame
// i, with frequency in radians per frame; 4410 frames make 0.1 s. The writer is destroyed before
// returning, which completes the file.
juce::File writeWav (const juce::File& file, int frames, float frequency)
{
    juce::AudioBuffer<float> buffer (2, frames);

    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, 0.25f * std::sin ((float) i * frequency));

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (file), 44100.0, 2, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    return file;
}

struct HostileCase
{
    // Label used when printing a case and, stripped to letters and digits, as the test's name.
    const char* name;
    const char* command; // run on the damaged item: the drive for export and import, the package for backup and restore
    // Applied to the fresh copy before the snapshot, so its changes count as the state that must
    // stay unchanged.
    std::function<void (const Setting&)> damage;
    // Text that the tool's standard error must contain.
    const char* message;
    const char* target = nullptr; // below the work folder, when not the drive or package

    // Lets gtest print a failing case by its name instead of its raw bytes.
    friend void PrintTo (const HostileCase& c, std::ostream* os) { *os << c.name; }
};

// Expected messages shared by many cases, matched as substrings of standard error.
const char* const linkMessage = "is a link to another place. Nothing was written.";
const char* const layoutMessage = "Unsupported file format.";
const char* const packageMessage = "not a backup package, or an incomplete one";

// One entry per hostile case. Each runs on its own copy of the genuine folder, so no case sees
// another's damage.
const HostileCase hostileCases[] = {
    // Export follows no link on the drive, and so neither deletes nor writes through one.
    { "device folder links to the data folder", "export", [] (const Setting& s)
      { s.replaceByLink (s.device(), s.data().getFullPathName()); },
      linkMessage },
    { "device folder links elsewhere relatively", "export", [] (const Setting& s)
      { s.replaceByLink (s.device(), "../../elsewhere"); },
      linkMessage },
    { "top folder links elsewhere", "export", [] (const Setting& s)
      { s.replaceByLink (s.drive().getChildFile ("Orvelle"), s.elsewhere().getFullPathName()); },
      linkMessage },
    { "bank folder links elsewhere", "export", [] (const Setting& s)
      { s.replaceByLink (s.device().getChildFile ("03"), s.elsewhere().getFullPathName()); },
      linkMessage },
    { "settings file links elsewhere", "export", [] (const Setting& s)
      { s.replaceByLink (s.settings(), s.elsewhere().getChildFile ("precious.txt").getFullPathName()); },
      linkMessage },
    { "exported WAV links elsewhere", "export", [] (const Setting& s)
      { s.replaceByLink (s.device().getChildFile ("01/Kick.wav"), s.elsewhere().getChildFile ("precious.txt").getFullPathName()); },
      linkMessage },

    // Import takes only what the device writes.
    { "settings without banks", "import", [] (const Setting& s)
      { s.settings().replaceWithText ("{}"); },
      layoutMessage },
    { "banks an object", "import", [] (const Setting& s)
      { s.changeSettings ([] (juce::var& json)
                          {
                              // The first bank is read before "bank" is overwritten, since
                              // afterwards json["bank"][0] would no longer index an array.
                              const auto firstBank = json["bank"][0];
                              // "bank" becomes that single object instead of an array of banks.
                              json.getDynamicObject()->setProperty ("bank", firstBank); }); },
      layoutMessage },
    { "slots an object", "import", [] (const Setting& s)
      { s.changeSettings ([] (juce::var& json)
                          {
                              const auto firstSlot = json["bank"][0]["slot"][0];
                              // The first bank's "slot" array is replaced by its own first slot
                              // object.
                              json["bank"][0].getDynamicObject()->setProperty ("slot", firstSlot); }); },
      layoutMessage },
    { "favourite text", "import", [] (const Setting& s)
      { s.changeSettings ([] (juce::var& json)
                          { json.getDynamicObject()->setProperty ("favorite", "x"); }); },
      layoutMessage },
    { "BPM of 1e300", "import", [] (const Setting& s)
      { s.changeSettings ([] (juce::var& json)
                          { json["bank"][0]["slot"][0].getDynamicObject()->setProperty ("bpm", 1.0e300); }); },
      layoutMessage },
    { "bank name an object", "import", [] (const Setting& s)
      { s.changeSettings ([] (juce::var& json)
                          { json["bank"][1].getDynamicObject()->setProperty ("bank_name", new juce::DynamicObject()); }); },
      layoutMessage },
    { "slot name an array", "import", [] (const Setting& s)
      { s.changeSettings ([] (juce::var& json)
                          { json["bank"][0]["slot"][1].getDynamicObject()->setProperty ("slot_name", juce::Array<juce::var>{ 1 }); }); },
      layoutMessage },
    { "settings file a FIFO", "import", [] (const Setting& s)
      { s.replaceByFifo (s.settings()); },
      layoutMessage },
    { "WAV a FIFO", "import", [] (const Setting& s)
      { s.replaceByFifo (s.device().getChildFile ("01/Snare.wav")); },
      layoutMessage },

    // Import reads no file through a link: it could lead to the user's secrets.
    { "settings file of import links elsewhere", "import", [] (const Setting& s)
      {
          // The copy elsewhere holds the genuine settings, so reading through the link would
          // succeed; only a check for the link itself refuses the import.
          ASSERT_TRUE (s.settings().copyFileTo (s.elsewhere().getChildFile ("settings.json")));
          s.replaceByLink (s.settings(), s.elsewhere().getChildFile ("settings.json").getFullPathName());
      },
      linkMessage },
    { "imported WAV links elsewhere", "import", [] (const Setting& s)
      {
          // Likewise the linked file is a readable WAV, so its content gives no reason to refuse;
          // only the link does.
          ASSERT_TRUE (s.device().getChildFile ("01/Snare.wav").copyFileTo (s.elsewhere().getChildFile ("secret.wav")));
          s.replaceByLink (s.device().getChildFile ("01/Snare.wav"), s.elsewhere().getChildFile ("secret.wav").getFullPathName());
      },
      linkMessage },
    { "imported bank folder links elsewhere", "import", [] (const Setting& s)
      {
          // The link leads to a complete copy of the bank folder, so the refusal must come from
          // the link, not from missing files.
          ASSERT_TRUE (s.device().getChildFile ("01").copyDirectoryTo (s.elsewhere().getChildFile ("01")));
          s.replaceByLink (s.device().getChildFile ("01"), s.elsewhere().getChildFile ("01").getFullPathName());
      },
      linkMessage },
    { "device folder of import links elsewhere", "import", [] (const Setting& s)
      {
          // The whole device folder is copied elsewhere before being replaced by a link to that
          // copy.
          ASSERT_TRUE (s.device().copyDirectoryTo (s.elsewhere().getChildFile ("device")));
          s.replaceByLink (s.device(), s.elsewhere().getChildFile ("device").getFullPathName());
      },
      linkMessage },

    // Import takes only WAVs with sound in them, as long as their headers say.
    { "WAV of 0 bytes", "import", [] (const Setting& s)
      {
          const auto wav = s.device().getChildFile ("01/Snare.wav");
          // The WAV is recreated as an empty file of 0 bytes.
          ASSERT_TRUE (wav.deleteFile() && wav.create().wasOk());
      },
      layoutMessage },
    { "WAV holding text", "import", [] (const Setting& s)
      { ASSERT_TRUE (s.device().getChildFile ("01/Snare.wav").replaceWithText ("root:x:0:0:root:/root:/bin/bash\n")); },
      layoutMessage },
    { "WAV holding JSON", "import", [] (const Setting& s)
      { ASSERT_TRUE (s.settings().copyFileTo (s.device().getChildFile ("01/Snare.wav"))); },
      layoutMessage },
    { "WAV of random bytes", "import", [] (const Setting& s)
      {
          // 20000 bytes from a fixed seed, so every run writes the same bytes and a failure
          // repeats.
          juce::MemoryBlock bytes (20000);
          juce::Random random (37);
          random.fillBitsRandomly (bytes.getData(), bytes.getSize());
          ASSERT_TRUE (s.device().getChildFile ("01/Snare.wav").replaceWithData (bytes.getData(), bytes.getSize()));
      },
      layoutMessage },
    { "WAV truncated", "import", [] (const Setting& s)
      {
          const auto wav = s.device().getChildFile ("01/Kick.wav");
          juce::MemoryBlock bytes;
          ASSERT_TRUE (wav.loadFileAsData (bytes));
          // Only the first half of the file's bytes is kept, so the header's sizes promise more
          // than the file holds.
          ASSERT_TRUE (wav.replaceWithData (bytes.getData(), bytes.getSize() / 2));
      },
      layoutMessage },
    { "WAV header claiming 4 GB", "import", [] (const Setting& s)
      {
          const auto wav = s.device().getChildFile ("01/Kick.wav");
          juce::MemoryBlock bytes;
          ASSERT_TRUE (wav.loadFileAsData (bytes));
          auto* begin = static_cast<char*> (bytes.getData());
          const char chunk[] = "data";
          // The search for the "data" chunk id starts after the first 12 bytes, which hold the
          // RIFF header.
          auto* data = std::search (begin + 12, begin + bytes.getSize(), chunk, chunk + 4);
          // Fails if no chunk was found (the search then returns the end) or if its 4-byte size
          // field would run past the buffer.
          ASSERT_LT (data + 8, begin + bytes.getSize());
          // Four 0xf0 bytes make the size 0xf0f0f0f0, which is 4,042,322,160 bytes or about 4 GB,
          // in a file far smaller.
          std::fill (data + 4, data + 8, (char) 0xf0); // the data chunk's size
          ASSERT_TRUE (wav.replaceWithData (bytes.getData(), bytes.getSize()));
      },
      layoutMessage },

    // At most what the device holds is copied: 15 banks of 4 slots.
    { "16 banks", "import", [] (const Setting& s)
      { s.changeSettings ([] (juce::var& json)
                          {
                              // getArray points into the array the var shares with json. Copies of
                              // the first bank are appended until there are 16, each a clone, so
                              // no two entries share one object.
                              auto* banks = json["bank"].getArray();
                              while (banks->size() < 16)
                                  banks->add (banks->getReference (0).clone()); }); },
      layoutMessage },
    { "5 slots in a bank", "import", [] (const Setting& s)
      { s.changeSettings ([] (juce::var& json)
                          {
                              auto* slots = json["bank"][0]["slot"].getArray();
                              // One clone of the first slot is appended, giving the first bank one
                              // slot more than it had.
                              slots->add (slots->getReference (0).clone()); }); },
      layoutMessage },

    // A device set kept aside as unreadable names the samples an import would replace.
    { "import while the device set is kept as unreadable", "import", [] (const Setting& s)
      {
          // The live model file is copied beside itself under the kept-as-unreadable name; the
          // live file stays intact.
          const auto model = s.data().getChildFile ("model/model.json");
          ASSERT_TRUE (model.copyFileTo (model.getSiblingFile ("model.json.unreadable-20260101-000000")));
      },
      "import refused" },

    // Restore takes only a whole package.
    { "package without its samples", "restore", [] (const Setting& s)
      { s.rebuildPackage ([] (const juce::String& name)
                          { return ! name.endsWith (".wav"); }); },
      packageMessage },
    { "package without a collection sample", "restore", [] (const Setting& s)
      { s.rebuildPackage ([] (const juce::String& name)
                          { return ! name.startsWith ("bankcollection/samples/"); }); },
      packageMessage },
    { "end record under-counts the entries", "restore", [] (const Setting& s)
      {
          juce::MemoryBlock bytes;
          ASSERT_TRUE (s.package().loadFileAsData (bytes));
          // The last 22 bytes are the end-of-central-directory record when the package has no
          // trailing comment. The signature check stops the case if that does not hold.
          auto* end = static_cast<unsigned char*> (bytes.getData()) + bytes.getSize() - 22;
          ASSERT_EQ (juce::ByteOrder::littleEndianInt (end), 0x06054b50u);
          // Bytes 8 and 10 are the low bytes of the entry counts for this disk and in total. Both
          // drop by one, so the two counts agree while the central directory still holds one entry
          // more.
          end[8] = (unsigned char) (end[8] - 1);
          end[10] = (unsigned char) (end[10] - 1);
          ASSERT_TRUE (s.package().replaceWithData (bytes.getData(), bytes.getSize()));
      },
      packageMessage },
    { "entry inflating beyond its declared size", "restore", [] (const Setting& s)
      {
          juce::MemoryBlock bytes;
          ASSERT_TRUE (s.package().loadFileAsData (bytes));
          auto* begin = static_cast<unsigned char*> (bytes.getData());
          int patched = 0;

          // Every WAV's size in the central directory says 1000 bytes.
          for (size_t at = 0; at + 46 < bytes.getSize(); ++at)
          {
              if (juce::ByteOrder::littleEndianInt (begin + at) != 0x02014b50u)
                  continue;

              // The name's length is the 16-bit field at offset 28 of the header.
              const auto nameLength = juce::ByteOrder::littleEndianShort (begin + at + 28);
              const juce::String name (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (begin + at + 46)), (size_t) nameLength);

              if (name.endsWith (".wav"))
              {
                  const juce::uint32 declared = 1000;
                  // The uncompressed size at offset 24 is overwritten with 1000, so any WAV entry
                  // holding more than 1000 bytes inflates past what it declares.
                  std::memcpy (begin + at + 24, &declared, 4);
                  ++patched;
              }
          }

          // Stops a case in which no WAV header was found, which would otherwise leave the package
          // unchanged.
          ASSERT_GT (patched, 0);
          ASSERT_TRUE (s.package().replaceWithData (bytes.getData(), bytes.getSize()));
      },
      "could not be extracted" },
    { "entry name 3000 folders deep", "restore", [] (const Setting& s)
      {
          // The extra entry's name nests 3000 folders: "model/", then 6000 characters of "a/",
          // then x.wav.
          s.rebuildPackage ([] (const juce::String&)
                            { return true; },
                            "model/" + juce::String::repeatedString ("a/", 3000) + "x.wav");
      },
      packageMessage },
    { "entry name longer than a file name", "restore", [] (const Setting& s)
      {
          // One name of 300 x's plus .wav, 304 characters long, below model/samples.
          s.rebuildPackage ([] (const juce::String&)
                            { return true; },
                            "model/samples/" + juce::String::repeatedString ("x", 300) + ".wav");
      },
      packageMessage },
    { "package a FIFO", "restore", [] (const Setting& s)
      { s.replaceByFifo (s.package()); },
      "is a named pipe (FIFO), not a file" },
    { "package a folder", "restore", [] (const Setting& s)
      {
          // The package path becomes an empty folder.
          s.package().deleteFile();
          s.package().createDirectory();
      },
      "is a folder, not a file" },

    // A backup replaces only a file.
    { "backup onto a FIFO", "backup", [] (const Setting& s)
      { s.replaceByFifo (s.package()); },
      "is a named pipe (FIFO), not a file" },
    { "backup onto a folder", "backup", [] (const Setting& s)
      {
          s.package().deleteFile();
          s.package().createDirectory();
          // A file inside makes the folder non-empty, so deleting or replacing it would show in
          // the snapshot.
          s.package().getChildFile ("inside.txt").replaceWithText ("the user's");
      },
      "is a folder, not a file" },
    // A FIFO in a sample's place blocks nothing.
    { "sample of the set a FIFO, backup", "backup", [] (const Setting& s)
      { s.replaceByFifo (s.data().getChildFile ("model/samples").findChildFiles (juce::File::findFiles, false, "*.wav")[0]); },
      "not a regular, readable file" },
    { "backup over the live model", "backup", [] (const Setting&) {}, "lies inside the data folder", "data/model/model.json" },
    { "backup into the samples folder", "backup", [] (const Setting&) {}, "lies inside the data folder", "data/bankcollection/samples/set.zip" },
    { "backup through a link into the data folder", "backup", [] (const Setting& s)
      { s.replaceByLink (s.work.getChildFile ("inside"), s.data().getChildFile ("model").getFullPathName()); },
      "lies inside the data folder",
      "inside/model.json" },
};

// Fixture whose suite-wide setup builds the genuine data set, drive and package once; every test
// copies that folder into its own temporary one.
class HostileDrives : public ::testing::TestWithParam<HostileCase>
{
public:
    // One genuine data set, export and backup, copied for every case.
    static void SetUpTestSuite()
    {
        // Kept alive until TearDownTestSuite, so the folder exists for every test of the suite.
        genuine = std::make_unique<test::ScopedTempDir>();
        const Setting s{ genuine->get() };
        // Kick is 4410 frames (0.1 s at 44100 Hz) and Snare 2205 frames (0.05 s), with different
        // tones.
        const auto kick = writeWav (s.work.getChildFile ("Kick.wav"), 4410, 0.03f);
        const auto snare = writeWav (s.work.getChildFile ("Snare.wav"), 2205, 0.11f);

        // In order: the samples go into bank 1 slots A and B and bank 2 slot C, and bank 1 is
        // saved to the collection as "Saved". Then the set is exported and backed up, so the drive
        // and the package both carry every sample.
        for (const auto& args : { juce::StringArray{ "assign", "1", "A", kick.getFullPathName() },
                                  juce::StringArray{ "assign", "1", "B", snare.getFullPathName() },
                                  juce::StringArray{ "assign", "2", "C", kick.getFullPathName() },
                                  juce::StringArray{ "save-bank", "1", "Saved" },
                                  juce::StringArray{ "export", s.drive().getFullPathName() },
                                  juce::StringArray{ "backup", s.package().getFullPathName() } })
        {
            // The drive folder is created just before the export that is given it as target.
            if (args[0] == "export")
                s.drive().createDirectory();

            const auto run = s.run (args);
            ASSERT_EQ (run.status, 0) << args.joinIntoString (" ") << ": " << run.err;
        }

        // Made after the tool has run, so elsewhere is part of neither the export nor the backup.
        // precious.txt is the file that several links in the cases lead to.
        s.elsewhere().createDirectory();
        ASSERT_TRUE (s.elsewhere().getChildFile ("precious.txt").replaceWithText ("the user's"));
        // The source WAVs are removed, so each copy of the work folder holds only the data set,
        // drive, package and elsewhere.
        kick.deleteFile();
        snare.deleteFile();
    }

    static void TearDownTestSuite() { genuine.reset(); }

protected:
    // Shared by all tests; none writes to it, since each copies it first.
    static std::unique_ptr<test::ScopedTempDir> genuine;
};

std::unique_ptr<test::ScopedTempDir> HostileDrives::genuine;
} // namespace

TEST_P (HostileDrives, AreRefusedAndChangeNothing)
{
    test::ScopedTempDir work;
    ASSERT_TRUE (genuine->get().copyDirectoryTo (work.get()));
    const Setting s{ work.get() };
    // Confirms the copy holds the exported Kick and the collection samples that cases damage, so a
    // case cannot pass or fail for another reason.
    ASSERT_TRUE (s.device().getChildFile ("01/Kick.wav").existsAsFile());
    ASSERT_TRUE (s.data().getChildFile ("bankcollection/samples").getNumberOfChildFiles (juce::File::findFiles) > 0);

    // Damage comes before the snapshot, so the check is that the tool changes nothing beyond what
    // the case did.
    GetParam().damage (s);
    const auto before = s.describe();
    const juce::String command (GetParam().command);
    // An explicit target is relative to the work folder. Otherwise export and import get the
    // drive, and backup and restore get the package.
    const auto target = GetParam().target != nullptr                 ? s.work.getChildFile (GetParam().target)
                        : command == "export" || command == "import" ? s.drive()
                                                                     : s.package();

    const auto run = s.run ({ command, target.getFullPathName() });

    EXPECT_NE (run.status, 0) << run.err;
    // A run that hit the deadline is reported here on its own, so a blocked tool is named as such
    // and not just as a failed status.
    EXPECT_NE (run.err, "timed out");
    EXPECT_TRUE (run.err.contains (GetParam().message)) << run.err;
    const auto after = s.describe();
    // Snapshots match only with the same paths, hashes, link targets and entry types.
    EXPECT_TRUE (after == before) << after.getDescription() << "\nwas\n"
                                  << before.getDescription();
}

// Test names may hold only letters, digits and underscores, so the label keeps just letters and
// digits; "BPM of 1e300" becomes BPMof1e300.
INSTANTIATE_TEST_SUITE_P (Cases, HostileDrives, ::testing::ValuesIn (hostileCases), [] (const auto& testInfo)
                          { return juce::String (testInfo.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString(); });

// The genuine drive and package still go through, exactly as before.
TEST_F (HostileDrives, GenuineDrivesAndPackagesStillWork)
{
    test::ScopedTempDir work;
    ASSERT_TRUE (genuine->get().copyDirectoryTo (work.get()));
    const Setting s{ work.get() };
    const auto exported = s.device().getChildFile ("01/Kick.wav");
    const auto exportedHash = juce::MD5 (exported).toHexString();
    // A file of the user's in the device folder that the set does not name; export must leave it
    // as it is.
    s.device().getChildFile ("notes.txt").replaceWithText ("the user's");

    // The order matters: import reads the drive the export just rewrote, and restore reads the
    // package the backup just rewrote.
    for (const auto* command : { "export", "import", "backup", "restore" })
    {
        const auto run = s.run ({ command, (juce::String (command) == "export" || juce::String (command) == "import" ? s.drive() : s.package()).getFullPathName() });
        EXPECT_EQ (run.status, 0) << command << ": " << run.err;
    }

    // Exporting the same set again leaves the exported Kick byte for byte as it was.
    EXPECT_EQ (juce::MD5 (exported).toHexString(), exportedHash);
    EXPECT_EQ (s.device().getChildFile ("notes.txt").loadFileAsString(), "the user's");
    // The collection's bank "Saved" survives the round of import and restore.
    EXPECT_TRUE (s.run ({ "show" }).out.contains ("Saved"));
}

// The clean-up at opening deletes only regular files that really lie in the
// data folder: samples folders that are links lead to someone else's files.
TEST_F (HostileDrives, CleanUpFollowsNoLink)
{
    test::ScopedTempDir work;
    ASSERT_TRUE (genuine->get().copyDirectoryTo (work.get()));
    const Setting s{ work.get() };
    const auto elsewhere = s.elsewhere();

    // The model folder and the collection's samples folder become links to
    // copies elsewhere, each beside files of the user's that the set does not name.
    const auto model = s.data().getChildFile ("model");
    ASSERT_TRUE (model.copyDirectoryTo (elsewhere.getChildFile ("model")));
    // The model folder now leads to the copy elsewhere, so any deletion the clean-up made through
    // it would show under elsewhere.
    s.replaceByLink (model, elsewhere.getChildFile ("model").getFullPathName());
    const auto samples = s.data().getChildFile ("bankcollection/samples");
    ASSERT_TRUE (samples.copyDirectoryTo (elsewhere.getChildFile ("samples")));
    s.replaceByLink (samples, elsewhere.getChildFile ("samples").getFullPathName());

    // Each linked-to folder gets a WAV and a file that looks temporary, neither named by the set.
    for (const auto& folder : { elsewhere.getChildFile ("model/samples"), elsewhere.getChildFile ("samples") })
    {
        writeWav (folder.getChildFile ("Unnamed.wav"), 441, 0.07f);
        ASSERT_TRUE (folder.getChildFile (".Kick_temp1f.wav").replaceWithText ("the user's"));
    }

    const auto before = s.describe();
    // Confirms the snapshot reaches the planted files by their real path under elsewhere, since it
    // never goes through the link.
    ASSERT_TRUE (before.getAllKeys().contains ("elsewhere/model/samples/Unnamed.wav"));

    // show opens the data folder, which is when the clean-up runs.
    const auto run = s.run ({ "show" });

    EXPECT_EQ (run.status, 0) << run.err;
    EXPECT_TRUE (run.out.contains ("Saved")) << run.out;
    const auto after = s.describe();
    EXPECT_TRUE (after == before) << after.getDescription() << "\nwas\n"
                                  << before.getDescription();
}

// A file kept aside as unreadable is the user's to remove: a restore carries it
// over into the restored set (which then still warns about it).
TEST_F (HostileDrives, KeptFilesOutliveARestore)
{
    test::ScopedTempDir work;
    ASSERT_TRUE (genuine->get().copyDirectoryTo (work.get()));
    const Setting s{ work.get() };
    const auto kept = s.data().getChildFile ("model/model.json.unreadable-20260101-000000");
    // The kept file gets content of its own, so the check after the restore shows it was carried
    // over rather than recreated.
    ASSERT_TRUE (kept.replaceWithText ("{ the user's half-written set"));

    const auto run = s.run ({ "restore", s.package().getFullPathName() });

    EXPECT_EQ (run.status, 0) << run.err;
    EXPECT_EQ (kept.loadFileAsString(), "{ the user's half-written set");
    // show still names the kept file on standard error after the restore.
    EXPECT_TRUE (s.run ({ "show" }).err.contains (kept.getFileName()));
}
