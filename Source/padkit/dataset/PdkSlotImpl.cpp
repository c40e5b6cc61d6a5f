/*
 * Implements one pad. Setters clamp their input and broadcast, and the holding record autosaves on
 * that broadcast. A new sample is taken in two steps. First, prepareAudioFile() reserves a unique
 * name under a process-wide lock and copies or converts the source into it; this can run on any
 * thread. Then adoptPreparedAudio() points the slot at the finished file. WAVs in the
 * application's temporary folder belong to their clone and are deleted on destruction or
 * deleteContent(). Any other WAV is left for the record's clean-up once the saved JSON no longer
 * names it. JSON loading accepts only plain file names, so a slot's file always lies inside its
 * samples folder.
 */
#include "padkit/dataset/PdkSlotImpl.h"

#include "common/AppConstants.h"
#include "common/FileCopy.h"
#include "common/PrecomposeNFDToNFCFile.h"
#include "padkit/dataset/DeviceLimits.h"

#include <mutex>

namespace padkit::dataset
{
PdkSlotImpl::~PdkSlotImpl()
{
    // A temporary clone (clipboard) owns its WAV copy; nobody else will clean it up.
    if (actualAudioFile != juce::File()
        && actualAudioFile.existsAsFile()
        && actualAudioFile.isAChildOf (common::AppConstants::getTempDir()))
    {
        actualAudioFile.deleteFile();
    }
}

void PdkSlotImpl::setSlotName (const juce::String& name)
{
    // A name is one line on a pad and a string in JSON files.
    slotName = PdkCommon::removeControlCharacters (name);
    sendChangeMessage();
}

void PdkSlotImpl::setBpmX100 (int newBpmX100)
{
    // Zero or a negative value means no tempo; any positive value is clamped into the device's
    // range.
    if (newBpmX100 <= 0)
        bpmX100 = 0;
    else
        bpmX100 = juce::jlimit (DeviceLimits::minBpmX100, DeviceLimits::maxBpmX100, newBpmX100);

    sendChangeMessage();
}

void PdkSlotImpl::setSampleRange (const juce::Range<juce::int64>& range)
{
    // The range is kept inside the file: with 1000 samples, {-5, 2000} becomes {0, 1000}, and
    // {800, 500} becomes {800, 800}.
    const auto start = juce::jmax ((juce::int64) 0, range.getStart());
    const auto length = juce::jmax ((juce::int64) 0, audioFileProps.lengthInSamples);
    const auto end = juce::jmax (start, juce::jmin (length, range.getEnd()));

    sampleRange = { start, end };
    sendChangeMessage();
}

double PdkSlotImpl::getTimeLengthSec() const
{
    if (audioFileProps.sampleRate <= 0.0)
        return 0.0;

    // Length of the selected range, not of the file: 48000 samples at 96000 Hz give 0.5 s.
    return (double) sampleRange.getLength() / audioFileProps.sampleRate;
}

float PdkSlotImpl::getBeatLength() const
{
    if (audioFileProps.sampleRate <= 0.0)
        return 0.0f;

    // Seconds times beats per second: 96000 samples at 96000 Hz with bpmX100 12000 give 1 s × 2 =
    // 2 beats; with no tempo the result is 0.
    return (float) ((double) sampleRange.getLength() / audioFileProps.sampleRate * ((double) bpmX100 / 100.0 / 60.0));
}

void PdkSlotImpl::setGainDb (float newGainDb)
{
    gainDb = juce::jlimit (DeviceLimits::minGainDb, DeviceLimits::maxGainDb, newGainDb);
    sendChangeMessage();
}

void PdkSlotImpl::setLoop (bool shouldLoop)
{
    loop = shouldLoop;
    sendChangeMessage();
}

void PdkSlotImpl::setDubkickMode (bool dubkick)
{
    dubkickMode = dubkick;
    sendChangeMessage();
}

bool PdkSlotImpl::assignAudioFile (const juce::File& source,
                                   common::AudioFileTools::SourceProfile* profileOut,
                                   bool copyMode)
{
    common::AudioFileTools::SourceProfile profile;
    auto reader = tryToOpenAudioFile (source, &profile);

    if (reader == nullptr)
        return false;

    // The profile is handed out as soon as the source opens, even if the conversion after it
    // fails.
    if (profileOut != nullptr)
        *profileOut = profile;

    return applyAudioFileToAssign (std::move (reader), source, profile, copyMode);
}

std::unique_ptr<common::AudioFileTools::OpaqueReader>
    PdkSlotImpl::tryToOpenAudioFile (const juce::File& source, common::AudioFileTools::SourceProfile* profile) const
{
    return common::AudioFileTools::tryToOpenFile (source, profile);
}

bool PdkSlotImpl::applyAudioFileToAssign (std::unique_ptr<common::AudioFileTools::OpaqueReader>&& reader,
                                          const juce::File& source,
                                          const common::AudioFileTools::SourceProfile& profile,
                                          bool copyMode)
{
    // The same two steps a background import uses, run back to back here.
    PreparedAudio prepared;

    if (! prepareAudioFile (std::move (reader), source, profile, copyMode, prepared))
        return false;

    adoptPreparedAudio (prepared);
    return true;
}

namespace
{
    /** Conversions may run side by side: a name is taken by creating the file
        under this lock, so two of them never pick the same free name. */
    juce::File reserveSampleFile (const juce::File& samplesFolder, const juce::String& baseName)
    {
        // Static, so it serializes reservations across every slot and thread.
        static std::mutex lock;
        const std::scoped_lock guard (lock);

        // With numbers in brackets, "kick" becomes "kick (2).wav" when kick.wav already exists.
        auto file = samplesFolder.getNonexistentChildFile (baseName, ".wav", true);
        // The empty file created here holds the name after the lock is released; if creation
        // fails, an empty File tells the caller to give up.
        return file.create().wasOk() ? file : juce::File();
    }
} // namespace

bool PdkSlotImpl::prepareAudioFile (std::unique_ptr<common::AudioFileTools::OpaqueReader>&& readerIn,
                                    const juce::File& sourceIn,
                                    const common::AudioFileTools::SourceProfile& profile,
                                    bool copyMode,
                                    PreparedAudio& prepared) const
{
    // Taken into a local so the reader is destroyed on every return path.
    auto reader = std::move (readerIn);

    if (reader == nullptr)
        return false;

    const auto source = common::precomposeNFDToNFCFile (sourceIn);
    const auto samplesFolder = PdkCommon::getSamplesFolderForBaseFolder (baseFolder);

    if (! samplesFolder.isDirectory())
        samplesFolder.createDirectory();

    // The name the WAV is stored under is the name recorded for it, whatever
    // bytes the source's name held.
    auto name = PdkCommon::decomposeFilename (source.getFileName());
    name.baseName = PdkCommon::makeSafeFileBase (name.baseName);
    const auto newFile = reserveSampleFile (samplesFolder, name.baseName);

    if (newFile == juce::File())
        return false;

    // Cleared first so nothing from an earlier use of the same struct survives.
    prepared = {};
    prepared.wav = newFile;
    prepared.source = source;
    prepared.baseName = name.baseName;

    bool written = false;

    if (copyMode)
    {
        // The copy reads the source file directly, so the reader is closed before it starts.
        reader.reset();

        // The slot keeps its previous sample until the new one is complete.
        written = common::FileCopy::copy (source, newFile);
        // In copy mode the file is unchanged, so its properties come from the source profile; a
        // negative channel count becomes 0.
        prepared.sampleRate = profile.sampleRate;
        prepared.numChannels = (unsigned int) juce::jmax (0, profile.channels);
        prepared.length = profile.length;
    }
    else
    {
        common::AudioFileTools::OutputProfile output;
        // The writer is asked for 2 channels at 96000 Hz and 24 bits, and the properties are taken
        // from what it reports having written.
        written = common::AudioFileTools::convertTo2chWav (reader.get(), newFile, 96000.0, 24, &output).wasOk();
        prepared.sampleRate = output.sampleRate;
        prepared.numChannels = (unsigned int) juce::jmax (0, output.channels);
        prepared.length = output.length;
    }

    if (! written)
    {
        // Only the empty placeholder can be left: the writer removes its own
        // partial file and never replaced the placeholder.
        newFile.deleteFile();
        return false;
    }

    return true;
}

void PdkSlotImpl::adoptPreparedAudio (const PreparedAudio& prepared)
{
    // The old WAV stays on disk until the JSON that no longer names it has
    // been saved (see deleteContent).
    const auto keptDubkick = dubkickMode;
    // deleteContent() resets every setting; only the dubkick flag is carried over, while tempo,
    // gain and loop return to their defaults.
    deleteContent();
    dubkickMode = keptDubkick;

    slotName = prepared.baseName;
    // A new sample starts with the whole file selected.
    sampleRange = { 0, juce::jmax ((juce::int64) 0, prepared.length) };
    actualAudioFile = prepared.wav;
    displayFileName = prepared.baseName + prepared.wav.getFileExtension();
    originalFileName = PdkCommon::removeControlCharacters (prepared.source.getFileName());
    // The size is read from disk after the file is complete.
    audioFileProps.fileSize = prepared.wav.getSize();
    audioFileProps.lengthInSamples = prepared.length;
    audioFileProps.sampleRate = prepared.sampleRate;
    audioFileProps.numChannels = prepared.numChannels;

    sendChangeMessage();
}

bool PdkSlotImpl::copyFrom (const PdkSlot* other)
{
    if (other == nullptr)
        return false;

    // Copying onto itself changes nothing and counts as success.
    if (other == this)
        return true;

    const auto otherFile = other->getActualAudioFilePath();

    // Assigning replaces the content only once the copy is complete, so a
    // failed copy leaves this slot as it was.
    if (otherFile == juce::File())
        deleteContent();
    else if (! assignAudioFile (otherFile, nullptr, true))
        return false;

    // These overwrite what the assignment set, but displayFileName keeps the name of this slot's
    // own new file.
    slotName = other->getSlotName();
    bpmX100 = other->getBpmX100();
    sampleRange = other->getSampleRange();
    gainDb = other->getGainDb();
    loop = other->isLoop();
    dubkickMode = other->isDubkickMode();
    originalFileName = other->getOriginalAudioFileName();

    sendChangeMessage();
    return true;
}

PdkSlot::Ptr PdkSlotImpl::cloneOnFolder (const juce::File& folder) const
{
    Ptr clone (new PdkSlotImpl());
    // The clone is given the target folder first, so the copy lands in that folder's samples
    // folder.
    clone->initialize (folder);

    if (! clone->copyFrom (this))
        return nullptr;

    return clone;
}

PdkSlot::Ptr PdkSlotImpl::cloneOnTempFolder() const
{
    const auto folder = common::AppConstants::getTempDir();
    // Without a temporary folder no clone is made.
    return folder != juce::File() ? cloneOnFolder (folder) : nullptr;
}

void PdkSlotImpl::resetFieldsKeepingBaseFolder()
{
    // Every field except baseFolder; no file is touched.
    slotName = {};
    bpmX100 = 0;
    sampleRange = {};
    gainDb = 0.0f;
    loop = false;
    dubkickMode = false;
    actualAudioFile = juce::File();
    displayFileName = {};
    originalFileName = {};
    audioFileProps = {};
}

void PdkSlotImpl::clear()
{
    baseFolder = juce::File();
    resetFieldsKeepingBaseFolder();
    sendChangeMessage();
}

void PdkSlotImpl::deleteContent()
{
    // A record's JSON file may still name this WAV until its next save has
    // landed; the record's clean-up after that save deletes it. Only a
    // temporary clone, which no JSON names, deletes its file at once.
    if (actualAudioFile != juce::File() && actualAudioFile.isAChildOf (common::AppConstants::getTempDir()))
        actualAudioFile.deleteFile();

    resetFieldsKeepingBaseFolder();
    sendChangeMessage();
}

void PdkSlotImpl::initialize (const juce::File& folder)
{
    // Initializing is a load of an empty var: cleared, given the folder, and left at defaults.
    loadFromJson ({}, folder);
}

juce::Result PdkSlotImpl::loadFromJson (const juce::var& json, const juce::File& folder)
{
    // The previous file is forgotten here, not deleted.
    clear();
    baseFolder = folder;

    if (! json.isObject())
        return juce::Result::ok();

    bpmX100 = (int) json.getProperty (JsonKey::bpm, 0);

    const auto start = (juce::int64) json.getProperty (JsonKey::startSample, 0);
    const auto end = (juce::int64) json.getProperty (JsonKey::endSample, 0);
    // An end below the start is raised to it: {500, 200} becomes {500, 500}.
    sampleRange = { start, juce::jmax (start, end) };

    gainDb = (float) json.getProperty (JsonKey::gain, 0);
    loop = (bool) json.getProperty (JsonKey::isLoop, false);
    dubkickMode = (bool) json.getProperty (JsonKey::isDubkickMode, false);

    const auto fileName = json.getProperty (JsonKey::fileName, juce::String()).toString();

    // A name from the file must not lead out of the samples folder: the slot
    // deletes its file, and backups and exports read it.
    if (PdkCommon::isPlainFileName (fileName))
    {
        actualAudioFile = PdkCommon::getSamplesFolderForBaseFolder (baseFolder).getChildFile (fileName);
        // Both names fall back to the stored file name when the JSON lacks them.
        displayFileName = json.getProperty (JsonKey::displayFileName, fileName).toString();
        originalFileName = json.getProperty (JsonKey::originalFileName, fileName).toString();

        PdkCommon::AudioFileProps props;

        // When detection fails, the properties stay as clear() reset them.
        if (PdkCommon::detectWavFileProps (actualAudioFile, &props))
            audioFileProps = props;
    }

    // Cleaned the same way setSlotName() cleans input.
    slotName = PdkCommon::removeControlCharacters (json.getProperty (JsonKey::slotName, juce::String()).toString());
    return juce::Result::ok();
}

juce::var PdkSlotImpl::saveToJson (int slotNumber) const
{
    auto* object = new juce::DynamicObject();
    juce::var result (object);

    // Derived values (time and beat length) are written alongside the settings, and the booleans
    // are stored as 1 or 0.
    object->setProperty (JsonKey::fileSize, audioFileProps.fileSize);
    object->setProperty (JsonKey::bpm, bpmX100);
    object->setProperty (JsonKey::sampleNum, audioFileProps.lengthInSamples);
    object->setProperty (JsonKey::startSample, sampleRange.getStart());
    object->setProperty (JsonKey::endSample, sampleRange.getEnd());
    object->setProperty (JsonKey::timeLength, getTimeLengthSec());
    object->setProperty (JsonKey::beatLength, (double) getBeatLength());
    object->setProperty (JsonKey::gain, (double) gainDb);
    object->setProperty (JsonKey::channelNum, (int) audioFileProps.numChannels);
    object->setProperty (JsonKey::isLoop, loop ? 1 : 0);
    object->setProperty (JsonKey::isDubkickMode, dubkickMode ? 1 : 0);
    object->setProperty (JsonKey::slotNumber, slotNumber);
    // A slot without a file stores an empty name, which the plain-name check at load leaves
    // without a file.
    object->setProperty (JsonKey::fileName, actualAudioFile == juce::File() ? juce::String() : actualAudioFile.getFileName());
    object->setProperty (JsonKey::displayFileName, displayFileName);
    object->setProperty (JsonKey::originalFileName, originalFileName);
    object->setProperty (JsonKey::slotName, slotName);

    return result;
}
} // namespace padkit::dataset
