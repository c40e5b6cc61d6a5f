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
    Unspecified = 11,

    /** Export refused a drive whose device folders lead elsewhere. */
    UnsafeDrive = 12,

    /** A restore or an import replaced the records: the steps before it cannot be undone. */
    HistoryCleared = 13,
    /** Some files of a multi-file drop were not assigned; the subject names them. */
    FilesNotAssigned = 14,
    /** A file the export wrote read back differently from the drive. */
    VerifyFailed = 15,
    /** Trim silence or normalise found nothing above silence: nothing changed. */
    SilenceOnly = 16
};

/** The highest code that has a text. */
inline constexpr ErrorCode lastErrorCode = ErrorCode::SilenceOnly;
} // namespace padkit::service
