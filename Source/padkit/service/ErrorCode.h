#pragma once

namespace padkit::service
{
/** Failures the user is told about; each has one translated text. */
enum class ErrorCode
{
    None = 0,
    CopyFailed = 1,
    FileMissing = 2,
    UnsupportedFormat = 3,
    AudioTooShort = 4,
    AudioTooLong = 5,
    BankTooLong = 6,
    BeatsRequired = 7,
    StorageFull = 8,
    CollectionFull = 9,
    TextTruncated = 10,
    Unspecified = 11
};
} // namespace padkit::service
