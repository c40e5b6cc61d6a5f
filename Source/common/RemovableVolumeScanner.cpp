/*
 * Builds the removable-volume list from the mount table, sysfs and the by-label links, all read
 * under the configured roots. scan reads the table and the label map once. For each mount it then
 * finds the block device folder, steps from a partition up to its whole disk, and keeps the mount
 * only if it is writable at every level and the disk is removable or on an external bus.
 */
#include "common/RemovableVolumeScanner.h"

#include "common/SystemTextFile.h"

#include <cstdlib>

namespace common
{
namespace
{
    juce::File resolveRealPath (const juce::File& file)
    {
        // With a null buffer realpath allocates the result, which free releases. A failure yields
        // an empty File, which scan takes to mean no device.
        std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (file.getFullPathName().toRawUTF8(), nullptr), &std::free);
        return resolved != nullptr ? juce::File (juce::String::fromUTF8 (resolved.get())) : juce::File();
    }

    bool readFlag (const juce::File& attribute)
    {
        // A missing or unreadable attribute reads as empty, so it counts as not set.
        return SystemTextFile::readTrimmed (attribute) == "1";
    }

    bool isDigitAt (const juce::String& s, int index)
    {
        // For a bare "usb" or "fw", the index equals the length and reads the terminating null,
        // which is no digit.
        return juce::CharacterFunctions::isDigit (s[index]);
    }

    // A disk plugged in from outside: its device path in sysfs runs through a
    // USB or FireWire bus, or it is an SD card. Such disks often do not call
    // themselves removable (USB hard disks and SSDs) but are still external.
    bool isOnExternalBus (const juce::File& wholeDisk)
    {
        for (const auto& part : juce::StringArray::fromTokens (wholeDisk.getFullPathName(), "/", {}))
        {
            if ((part.startsWith ("usb") && isDigitAt (part, 3)) || (part.startsWith ("fw") && isDigitAt (part, 2))
                || part == "firewire" || part.startsWith ("ieee1394"))
                return true;
        }

        return SystemTextFile::readTrimmed (wholeDisk.getChildFile ("device/type")) == "SD";
    }

    juce::String readMediaName (const juce::File& wholeDisk)
    {
        const auto model = SystemTextFile::readTrimmed (wholeDisk.getChildFile ("device/model"));

        if (model.isNotEmpty())
            return model;

        // SD and MMC cards name themselves in "name".
        return SystemTextFile::readTrimmed (wholeDisk.getChildFile ("device/name"));
    }
} // namespace

RemovableVolumeScanner::RemovableVolumeScanner (const RemovableVolumeList::SystemRoots& r)
    : roots (r)
{
}

juce::File RemovableVolumeScanner::getMountInfoFile() const
{
    return roots.proc.getChildFile ("self/mountinfo");
}

juce::Array<RemovableVolumeList::Volume> RemovableVolumeScanner::scan() const
{
    const auto mounts = MountTable::read (getMountInfoFile());
    const auto labels = readLabels();
    juce::Array<RemovableVolumeList::Volume> volumes;

    for (const auto& entry : mounts)
    {
        // The start-up volume, and bind mounts of single folders, are no drives.
        if (entry.mountPoint == juce::File ("/") || entry.root != "/")
            continue;

        const auto deviceFolder = findBlockDeviceFolder (entry);

        if (deviceFolder == juce::File())
            continue;

        // A partition's sysfs folder holds a "partition" file and lies inside its disk's folder,
        // so the parent carries the disk-wide removable, ro and device attributes.
        const auto isPartition = deviceFolder.getChildFile ("partition").existsAsFile();
        const auto wholeDisk = isPartition ? deviceFolder.getParentDirectory() : deviceFolder;

        const auto writable = ! entry.isReadOnly()
                              && ! readFlag (deviceFolder.getChildFile ("ro"))
                              && ! readFlag (wholeDisk.getChildFile ("ro"));
        const auto removable = readFlag (wholeDisk.getChildFile ("removable"));
        const auto internal = ! removable && ! isOnExternalBus (wholeDisk);

        if (! writable || internal)
            continue;

        RemovableVolumeList::Volume volume;
        // Labels are keyed by the partition's own name, such as "sdb1", while bsdName below takes
        // the whole disk's name, such as "sdb".
        const auto label = labels.find (deviceFolder.getFileName());
        volume.volumeLabel = label != labels.end() ? label->second : juce::String();
        volume.root = entry.mountPoint;
        volume.displayName = volume.volumeLabel.isNotEmpty() ? volume.volumeLabel : entry.mountPoint.getFileName();
        volume.fileSystemType = entry.fileSystemType;
        volume.mediaName = readMediaName (wholeDisk);
        volume.bsdName = wholeDisk.getFileName();
        volume.removable = removable;

        // A folder mounted over twice shows the last mount only.
        for (int i = volumes.size(); --i >= 0;)
            if (volumes.getReference (i).root == volume.root)
                volumes.remove (i);

        volumes.add (volume);
    }

    return volumes;
}

juce::File RemovableVolumeScanner::findBlockDeviceFolder (const MountTable::Entry& entry) const
{
    auto folder = roots.sys.getChildFile ("dev/block").getChildFile (entry.deviceNumber);

    // Some file systems (btrfs) report an anonymous device number; their
    // source still names the block device.
    if (! folder.isDirectory() && entry.source.startsWith ("/dev/"))
        folder = roots.sys.getChildFile ("class/block").getChildFile (juce::File (entry.source).getFileName());

    if (! folder.isDirectory())
        return {};

    // Resolving the link gives the device's real place in the sysfs tree. isOnExternalBus scans
    // that path for bus names, and for a partition its parent is the whole disk.
    return resolveRealPath (folder);
}

std::map<juce::String, juce::String> RemovableVolumeScanner::readLabels() const
{
    std::map<juce::String, juce::String> labels;
    const auto byLabel = roots.dev.getChildFile ("disk/by-label");

    // Entries are listed without following links, so each link keeps its own name, which is the
    // escaped label.
    for (const auto& link : byLabel.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
    {
        if (! link.isSymbolicLink())
            continue;

        // The link target may be relative, such as ../../sdb1, so it is joined to the link's
        // folder; only its last name is kept.
        const auto device = juce::File (link.getParentDirectory().getChildFile (link.getNativeLinkedTarget())).getFileName();

        if (device.isNotEmpty())
            labels[device] = decodeLabel (link.getFileName());
    }

    return labels;
}

juce::String RemovableVolumeScanner::decodeLabel (const juce::String& linkName)
{
    if (! linkName.contains ("\\x"))
        return linkName;

    const std::string raw (linkName.toRawUTF8());
    std::string bytes;

    for (size_t i = 0; i < raw.size(); ++i)
    {
        // Gives the hex digit at k, or -1 past the end, so a truncated escape such as a trailing
        // "\x4" is copied as plain text.
        const auto hexAt = [&] (size_t k)
        { return k < raw.size() ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) raw[k]) : -1; };

        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'x' && hexAt (i + 2) >= 0 && hexAt (i + 3) >= 0)
        {
            // Example: "\x20" gives (2 << 4) | 0 = 32, and i then skips the x and both digits.
            bytes.push_back ((char) ((hexAt (i + 2) << 4) | hexAt (i + 3)));
            i += 3;
        }
        else
        {
            bytes.push_back (raw[i]);
        }
    }

    // Escaped bytes may form multi-byte UTF-8 sequences, so the label is rebuilt from all
    // collected bytes at once.
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}
} // namespace common
