/*
 * Turns the text of a mountinfo file into Entry values: read loads the file and passes its text to
 * parse. parse splits each line into space-separated fields, finds the "-" separator and fills an
 * Entry, passing the path-like fields through unescape. Lines that do not fit are skipped, so the
 * result holds the usable lines in file order.
 */
#include "common/MountTable.h"

#include "common/SystemTextFile.h"

namespace common
{
juce::Array<MountTable::Entry> MountTable::read (const juce::File& mountInfoFile)
{
    return parse (SystemTextFile::read (mountInfoFile));
}

juce::Array<MountTable::Entry> MountTable::parse (const juce::String& text)
{
    juce::Array<Entry> entries;

    for (const auto& line : juce::StringArray::fromLines (text))
    {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const auto fields = juce::StringArray::fromTokens (line, " ", {});
        // Searching from index 6 starts past the mount options, so the "-" is found among the
        // optional fields. For "36 35 98:0 /mnt1 /mnt2 rw master:1 - ext3 /dev/root rw" it is
        // index 7, giving type "ext3", source "/dev/root" and super-options "rw".
        const auto separator = fields.indexOf ("-", false, 6);

        // A line needs the six leading fields plus a type and a source after the separator;
        // super-options may be missing.
        if (fields.size() < 6 || separator < 0 || separator + 2 >= fields.size())
            continue;

        Entry entry;
        entry.deviceNumber = fields[2];
        entry.root = unescape (fields[3]);

        const auto mountPoint = unescape (fields[4]);

        // Only absolute mount points are kept, since a juce::File is built from them.
        if (! juce::File::isAbsolutePath (mountPoint))
            continue;

        entry.mountPoint = juce::File (mountPoint);
        entry.mountOptions = juce::StringArray::fromTokens (fields[5], ",", {});
        entry.fileSystemType = unescape (fields[separator + 1]);
        entry.source = unescape (fields[separator + 2]);

        if (separator + 3 < fields.size())
            entry.superOptions = juce::StringArray::fromTokens (fields[separator + 3], ",", {});

        entries.add (entry);
    }

    return entries;
}

juce::String MountTable::unescape (const juce::String& field)
{
    if (! field.containsChar ('\\'))
        return field;

    // The escapes stand for bytes of the UTF-8 path, so decode bytewise.
    const std::string raw (field.toRawUTF8());
    std::string bytes;

    for (size_t i = 0; i < raw.size(); ++i)
    {
        const auto isOctal = [&] (size_t k)
        { return k < raw.size() && raw[k] >= '0' && raw[k] <= '7'; };

        // Only a backslash followed by three octal digits is an escape: "\040" gives 0*64 + 4*8 +
        // 0 = 32, a space. Any other backslash stays as it is.
        if (raw[i] == '\\' && isOctal (i + 1) && isOctal (i + 2) && isOctal (i + 3))
        {
            const auto value = ((raw[i + 1] - '0') << 6) | ((raw[i + 2] - '0') << 3) | (raw[i + 3] - '0');
            bytes.push_back ((char) (value & 0xff));
            i += 3;
        }
        else
        {
            bytes.push_back (raw[i]);
        }
    }

    // The bytes are read as UTF-8 only after every escape is undone, so a character escaped as
    // several bytes comes back whole.
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}
} // namespace common
