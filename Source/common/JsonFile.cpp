/*
 * Writes JSON through CheckedFileWriter after making the parent folder. Reads go through POSIX
 * calls, so the file's type and size are checked on the open descriptor before any byte is parsed.
 * A read runs readChecked, then the UTF-8 and NUL checks, then parseBounded, which checks size and
 * nesting before it rewrites surrogate-pair escapes and hands the text to the framework's parser.
 * holdsText compares a file's bytes with a text, so a caller can skip a write that would change
 * nothing.
 */
#include "common/JsonFile.h"

#include "common/CheckedFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace common
{
namespace
{
    // Reads four hex digits at p as one value from 0 to 0xffff; gives -1 when fewer than four
    // bytes remain or any of them is not a hex digit.
    int hexQuadAt (const char* p, const char* end) noexcept
    {
        if (end - p < 4)
            return -1;

        int value = 0;

        for (int i = 0; i < 4; ++i)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) p[i]);

            if (digit < 0)
                return -1;

            value = (value << 4) | digit;
        }

        return value;
    }

    // The framework writes a character beyond 16 bits (an emoji, say) as two
    // \u escapes, a UTF-16 surrogate pair, but reads each escape back as a
    // character of its own: a name came back altered and the WAV file it named
    // no longer matched, so the slot lost its sample. Joining each pair into
    // the character before parsing reads back exactly what was written.
    juce::String joinSurrogatePairEscapes (const juce::String& text)
    {
        if (! text.containsIgnoreCase ("\\ud"))
            return text;

        const auto* p = text.toRawUTF8();
        const auto* const end = p + text.getNumBytesAsUTF8();
        std::string out;
        out.reserve ((size_t) (end - p));

        while (p < end)
        {
            if (*p != '\\')
            {
                out.push_back (*p++);
                continue;
            }

            // A pair takes exactly 12 bytes: backslash, u, four digits, twice.
            if (end - p >= 12 && p[1] == 'u' && p[6] == '\\' && p[7] == 'u')
            {
                const auto high = hexQuadAt (p + 2, end);
                const auto low = hexQuadAt (p + 8, end);

                if (high >= 0xd800 && high <= 0xdbff && low >= 0xdc00 && low <= 0xdfff)
                {
                    const auto c = (juce::juce_wchar) (0x10000 + ((high - 0xd800) << 10) + (low - 0xdc00));
                    // Four bytes are enough, since a joined pair never exceeds 0x10ffff.
                    char bytes[4];
                    const auto n = juce::CharPointer_UTF8::getBytesRequiredFor (c);
                    juce::CharPointer_UTF8 (bytes).write (c);
                    out.append (bytes, n);
                    p += 12;
                    continue;
                }
            }

            // Any other escape (an escaped backslash among them) is kept whole.
            out.push_back (*p++);

            if (p < end)
                out.push_back (*p++);
        }

        return juce::String::fromUTF8 (out.data(), (int) out.size());
    }
} // namespace

juce::String JsonFile::toText (const juce::var& value)
{
    return juce::JSON::toString (value, false, 15);
}

juce::Result JsonFile::writeTextAtomically (const juce::File& target, const juce::String& text)
{
    const auto folder = target.getParentDirectory();

    // A missing folder is created first, and its failure is returned in place of a write that
    // could not succeed.
    if (! folder.isDirectory())
    {
        const auto created = folder.createDirectory();

        if (created.failed())
            return created;
    }

    return CheckedFileWriter::writeFile (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::Result JsonFile::writeAtomically (const juce::File& target, const juce::var& value)
{
    return writeTextAtomically (target, toText (value));
}

bool JsonFile::holdsText (const juce::File& file, const juce::String& text)
{
    // O_NOFOLLOW makes a symbolic link in the file's place count as different; O_NONBLOCK keeps a
    // FIFO from blocking the open.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return false;

    const auto size = (size_t) text.getNumBytesAsUTF8();
    struct stat info
    {
    };

    // A file of another length fails here without a byte being read.
    auto same = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && (size_t) info.st_size == size;

    if (same)
    {
        juce::HeapBlock<char> bytes (size + 1);
        size_t done = 0;

        // One byte more than expected must find the end of the file.
        while (done <= size)
        {
            // Asks for up to size + 1 bytes in all, so a file that grew after fstat ends with done
            // greater than size and compares unequal.
            const auto n = ::read (fd, bytes.get() + done, size + 1 - done);

            if (n < 0 && errno == EINTR)
                continue;

            if (n <= 0)
                break;

            done += (size_t) n;
        }

        same = done == size && std::memcmp (bytes.get(), text.toRawUTF8(), size) == 0;
    }

    ::close (fd);
    return same;
}

bool JsonFile::nestsDeeperThan (const juce::String& text, int maxDepth)
{
    // Stray closing brackets can drive depth below zero; only a rise above maxDepth matters.
    int depth = 0;
    bool inString = false, escaped = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        // Brackets inside strings are not counted, and escaped skips the character after a
        // backslash, so \" does not end the string.
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            // With maxDepth 1, "[[1]]" returns true at its second opening bracket.
            if (++depth > maxDepth)
                return true;
        }
        else if (c == ']' || c == '}')
        {
            --depth;
        }
    }

    return false;
}

juce::Result JsonFile::parseBounded (const juce::String& text, juce::var& result)
{
    result = juce::var();

    // Text of exactly maxFileSize bytes passes; one byte more fails.
    if ((juce::int64) text.getNumBytesAsUTF8() > maxFileSize)
        return juce::Result::fail ("too large");

    if (nestsDeeperThan (text, maxNestingDepth))
        return juce::Result::fail ("nested too deeply");

    return juce::JSON::parse (joinSurrogatePairEscapes (text), result);
}

JsonFile::ReadResult JsonFile::readChecked (const juce::File& file)
{
    ReadResult read;
    // Every failure path clears value, so an unreadable file never yields partly parsed data.
    const auto unreadable = [&read] (const juce::String& reason)
    {
        read.status = ReadResult::Status::unreadable;
        read.reason = reason;
        read.value = juce::var();
        return read;
    };

    struct stat info
    {
    };

    // A missing file returns read at its default status, missing. A dangling symbolic link passes
    // lstat and fails at open, so it counts as unreadable.
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
    {
        if (errno == ENOENT)
            return read;

        return unreadable (juce::String (std::strerror (errno)));
    }

    // O_NONBLOCK: a FIFO in place of the file must not hang the program.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return unreadable (juce::String (std::strerror (errno)));

    // Type and size are taken again from the descriptor, as the path may have changed between
    // lstat and open.
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (fd);
        return unreadable ("not a regular file");
    }

    if ((juce::int64) info.st_size > maxFileSize)
    {
        ::close (fd);
        return unreadable ("too large");
    }

    juce::MemoryBlock bytes;
    juce::HeapBlock<char> buffer (65536);
    auto failed = false;

    for (;;)
    {
        // The size is checked again while reading, since the file may grow after fstat.
        const auto n = ::read (fd, buffer.get(), 65536);

        if (n < 0 && errno == EINTR)
            continue;

        // An error other than EINTR ends the loop as a failure, while n of 0 is the end of the
        // file.
        if (n < 0)
            failed = true;

        if (n <= 0)
            break;

        bytes.append (buffer.get(), (size_t) n);

        if ((juce::int64) bytes.getSize() > maxFileSize)
        {
            ::close (fd);
            return unreadable ("too large");
        }
    }

    ::close (fd);

    if (failed)
        return unreadable ("read error");

    const auto size = bytes.getSize();
    // An empty file still gets a valid pointer and is parsed as empty text rather than skipped.
    const char* data = size > 0 ? static_cast<const char*> (bytes.getData()) : "";

    // A NUL byte is refused along with invalid UTF-8, since the framework's strings end at the
    // first NUL.
    if (size > 0 && (! juce::CharPointer_UTF8::isValidString (data, (int) size) || std::memchr (data, 0, size) != nullptr))
        return unreadable ("not UTF-8 text");

    juce::var value;
    const auto parsed = parseBounded (juce::String::fromUTF8 (data, (int) size), value);

    if (parsed.failed())
        return unreadable (parsed.getErrorMessage());

    read.status = ReadResult::Status::ok;
    read.value = value;
    return read;
}

juce::var JsonFile::read (const juce::File& file)
{
    return readChecked (file).value;
}
} // namespace common
