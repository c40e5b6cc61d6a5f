#pragma once

#include "padkit/dataset/ZipPackageReader.h"

namespace padkit::dataset
{
/** Extracts one entry of a zip file below the target folder.

    Entries whose names lead outside the target folder (absolute names, ".."),
    or through a folder that is a symbolic link when followSymlinks is false,
    are refused, and so are symbolic-link entries: a package must never make
    later writes land somewhere else. A file whose extracted size differs from
    the size the package records (a damaged or truncated entry) fails too, and
    so does one whose CRC-32 differs from the checksum the package records. */
juce::Result ZipFileUncompressEntry (const ZipPackageReader& zip, int index, const juce::File& targetFolder, bool overwriteFiles, bool followSymlinks);

/** True when a folder between root (exclusive) and folder (inclusive) is a
    symbolic link; folder must lie inside root. */
bool hasSymbolicPart (const juce::File& root, const juce::File& folder);
} // namespace padkit::dataset
