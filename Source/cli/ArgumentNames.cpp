/*
 * Turns raw command-line bytes into strings. Valid UTF-8 passes unchanged. An invalid argument
 * that names an existing path is replaced by a symbolic link with a readable name, kept in a
 * temporary folder of this process. validSequenceLength checks one sequence, and isValidUtf8 and
 * decodeLeniently walk a whole string with it. convert creates the folder the first time it needs
 * it, and the destructor removes the folder with all its links.
 */
#include "cli/ArgumentNames.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace cli
{
namespace
{
    /** The length of the valid UTF-8 sequence at p, or 0. */
    int validSequenceLength (const unsigned char* p)
    {
        const auto c = p[0];

        // ASCII bytes are sequences of one.
        if (c < 0x80)
            return 1;

        int length = 0;
        juce::uint32 value = 0;

        if ((c & 0xe0) == 0xc0)
        {
            length = 2;
            value = c & 0x1f;
        }
        else if ((c & 0xf0) == 0xe0)
        {
            length = 3;
            value = c & 0x0f;
        }
        else if ((c & 0xf8) == 0xf0)
        {
            length = 4;
            value = c & 0x07;
        }
        else
        {
            // Continuation bytes (10xxxxxx) and bytes from 0xf8 up start no sequence.
            return 0;
        }

        for (int i = 1; i < length; ++i)
        {
            // A terminating NUL also fails this test, so a truncated sequence never reads past the
            // end.
            if ((p[i] & 0xc0) != 0x80)
                return 0;

            value = (value << 6) | (p[i] & 0x3f);
        }

        static constexpr juce::uint32 smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };

        // Rejects overlong forms, values past U+10FFFF and surrogates; for example, C0 80 decodes
        // to 0, which is below 0x80.
        if (value < smallest[length] || value > 0x10ffff || (value >= 0xd800 && value < 0xe000))
            return 0;

        return length;
    }
} // namespace

bool ArgumentNames::isValidUtf8 (const char* text)
{
    for (auto* p = reinterpret_cast<const unsigned char*> (text); *p != 0;)
    {
        const auto n = validSequenceLength (p);

        if (n == 0)
            return false;

        p += n;
    }

    return true;
}

juce::String ArgumentNames::decodeLeniently (const char* text)
{
    juce::String result;

    for (auto* p = reinterpret_cast<const unsigned char*> (text); *p != 0;)
    {
        const auto n = validSequenceLength (p);

        if (n == 0)
        {
            result += (juce::juce_wchar) 0xfffd;
            ++p;
            continue;
        }

        result += juce::String::fromUTF8 (reinterpret_cast<const char*> (p), n);
        p += n;
    }

    return result;
}

juce::String ArgumentNames::convert (const char* argument)
{
    if (isValidUtf8 (argument))
        return juce::String (juce::CharPointer_UTF8 (argument));

    const auto readable = decodeLeniently (argument);
    struct stat info
    {
    };

    // lstat does not follow links, so a dangling link still counts as existing; a name that exists
    // as nothing gets only the readable text.
    if (::lstat (argument, &info) != 0)
        return readable;

    // The link must point at the very bytes given, made absolute.
    std::string target (argument);

    // Relative names are joined to the current folder so that the link resolves from inside the
    // link folder.
    if (target.empty() || target[0] != '/')
    {
        char cwd[4096];

        if (::getcwd (cwd, sizeof (cwd)) == nullptr)
            return readable;

        target = std::string (cwd) + "/" + target;
    }

    if (linkFolder == juce::File())
    {
        const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);

        // Folders of runs that were killed before they could remove theirs.
        for (const auto& entry : juce::RangedDirectoryIterator (temp, false, "zento8-names-*", juce::File::findDirectories))
        {
            // The part from "(" on, which getNonexistentChildFile may add, is cut off before the
            // number is read.
            const auto pid = entry.getFile().getFileName().fromFirstOccurrenceOf ("zento8-names-", false, false).upToFirstOccurrenceOf ("(", false, false).getIntValue();

            // Signal 0 only tests whether the process exists. Only ESRCH (no such process) removes
            // a folder, so the folder of a live run, or of one that cannot be signalled, is kept.
            if (pid > 0 && ::kill (pid, 0) != 0 && errno == ESRCH)
                entry.getFile().deleteRecursively (false);
        }

        // The folder is named after this process's id so that later runs can tell whether its
        // owner is still alive.
        linkFolder = temp.getNonexistentChildFile ("zento8-names-" + juce::String ((int) ::getpid()), {}, false);

        if (! linkFolder.createDirectory())
            return readable;
    }

    auto name = readable.fromLastOccurrenceOf ("/", false, false);

    if (name.isEmpty())
        name = "file";

    const auto dot = name.lastIndexOfChar ('.');
    // dot > 0 keeps a name like ".wav" whole as the base; a taken name gets a number added before
    // the extension.
    const auto base = dot > 0 ? name.substring (0, dot) : name;
    const auto extension = dot > 0 ? name.substring (dot) : juce::String();
    const auto link = linkFolder.getNonexistentChildFile (base, extension, false);

    if (::symlink (target.c_str(), link.getFullPathName().toRawUTF8()) != 0)
        return readable;

    return link.getFullPathName();
}

ArgumentNames::~ArgumentNames()
{
    if (linkFolder != juce::File())
        linkFolder.deleteRecursively (false);
}
} // namespace cli
