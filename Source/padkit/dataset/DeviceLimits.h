#pragma once

namespace padkit::dataset
{
/** The one home of the device's fixed numbers. Records, the service, the
    command-line tool and the views read them from here; none keeps a copy. */
struct DeviceLimits
{
    static constexpr int numBanks = 15;
    static constexpr int numSlotsPerBank = 4;
    static constexpr int numSlotsOnDevice = numBanks * numSlotsPerBank;

    /** Slots A and B always play once; only C and D may loop. */
    static constexpr int numOneShotSlots = 2;

    /** The bank collection holds at most this many banks. */
    static constexpr int maxCollectionBanks = 100;

    /** Bank and slot names are cut to this many characters. */
    static constexpr int maxNameLength = 50;

    static constexpr float minGainDb = -18.0f;
    static constexpr float maxGainDb = 9.0f;

    /** BPM is stored in hundredths; 0 means "no BPM". */
    static constexpr int minBpmX100 = 4000;
    static constexpr int maxBpmX100 = 99999;
    static constexpr double minBpm = minBpmX100 / 100.0;
    static constexpr double maxBpm = maxBpmX100 / 100.0;

    /** Audio accepted for a slot, and the shortest trim range. */
    static constexpr double minAudioSec = 0.01;
    static constexpr double maxAudioSec = 30.0 * 60.0;

    /** A bank longer than this is neither saved to the collection nor exported. */
    static constexpr double maxBankTimeSec = 16.0;

    static constexpr bool isBankIndex (int idx) noexcept { return idx >= 0 && idx < numBanks; }
    static constexpr bool isSlotIndex (int idx) noexcept { return idx >= 0 && idx < numSlotsPerBank; }
    static constexpr bool isOneShotSlot (int slotIdx) noexcept { return slotIdx >= 0 && slotIdx < numOneShotSlots; }
    static constexpr bool canLoop (int slotIdx) noexcept { return slotIdx >= numOneShotSlots && slotIdx < numSlotsPerBank; }

    DeviceLimits() = delete;
};

/** The keys of model.json, bankcollection.json and the device settings file.
    The files are shared with the device and older versions: never rename one. */
namespace JsonKey
{
    // model.json and the device settings file
    inline constexpr const char* favorite = "favorite";
    inline constexpr const char* bank = "bank";

    // bankcollection.json
    inline constexpr const char* bankCollection = "bankcollection";

    // a bank object
    inline constexpr const char* bankNumber = "bank_number";
    inline constexpr const char* bankName = "bank_name";
    inline constexpr const char* slot = "slot";

    // a slot object
    inline constexpr const char* fileSize = "file_size";
    inline constexpr const char* bpm = "bpm";
    inline constexpr const char* sampleNum = "sample_num";
    inline constexpr const char* startSample = "start_sample";
    inline constexpr const char* endSample = "end_sample";
    inline constexpr const char* timeLength = "time_length";
    inline constexpr const char* beatLength = "beat_length";
    inline constexpr const char* gain = "gain";
    inline constexpr const char* channelNum = "channel_num";
    inline constexpr const char* isLoop = "is_loop";
    inline constexpr const char* isDubkickMode = "is_dubkick_mode";
    inline constexpr const char* slotNumber = "slot_number";
    inline constexpr const char* fileName = "file_name";
    inline constexpr const char* displayFileName = "display_file_name";
    inline constexpr const char* originalFileName = "original_file_name";
    inline constexpr const char* slotName = "slot_name";

    /** Written by older versions; dropped from the device settings file. */
    inline constexpr const char* beatBpmLock = "beat_bpm_lock";
} // namespace JsonKey

/** What the clipboard holds. The values are the kinds ClipboardInfoData carries. */
enum class ClipboardKind : int
{
    empty = 0,
    bank = 1,
    slot = 2
};
} // namespace padkit::dataset
