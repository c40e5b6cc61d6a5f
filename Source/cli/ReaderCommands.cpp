/*
 * Registers the info, convert and decode commands with the command-line tool. Each command
 * resolves its arguments against the working directory and opens sources through openOrReport,
 * which prints the reason for any failure to standard error. The shared audio singletons are freed
 * through ScopedSingletonCleanup when a command returns. info reports each file either as text or,
 * with --json, in one collected document; convert and decode share runConversion and differ only
 * in target rate and bit depth. Exit status is 0 on success, 1 when a file fails and 2 on wrong
 * usage.
 */
#include "cli/CommandLineTool.h"
#include "cli/JsonReports.h"
#include "cli/JsonWriter.h"
#include "common/AudioFileTools.h"
#include "common/InputFileCheck.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace cli
{
namespace
{
    /** Frees the shared reader factory and format manager when a command ends. */
    struct ScopedSingletonCleanup
    {
        // deleteAll destroys every DeletedAtShutdown object the process has created so far. The
        // guard is declared only after the usage checks, so a usage error returns without it.
        ~ScopedSingletonCleanup() { juce::DeletedAtShutdown::deleteAll(); }
    };

    juce::File argToFile (const juce::String& arg)
    {
        // Absolute arguments stay as given; relative ones are taken from the current directory, so
        // "a.wav" run in /tmp becomes /tmp/a.wav.
        return juce::File::getCurrentWorkingDirectory().getChildFile (arg);
    }

    // Returns null after printing exactly one message. The readability check runs first, then the
    // open attempt, which fills the profile. The known-extension test only chooses between the
    // damaged-file message and the unsupported-type message.
    std::unique_ptr<common::AudioFileTools::OpaqueReader> openOrReport (const juce::File& file,
                                                                        common::AudioFileTools::SourceProfile& profile)
    {
        if (const auto usable = common::InputFileCheck::checkReadable (file); usable.failed())
        {
            std::cerr << "zento8: " << usable.getErrorMessage() << "\n";
            return {};
        }

        std::unique_ptr<common::AudioFileTools::OpaqueReader> reader;

        reader = common::AudioFileTools::tryToOpenFile (file, &profile);

        if (reader == nullptr)
        {
            if (common::AudioFileTools::hasKnownAudioExtension (file))
                std::cerr << "zento8: " << file.getFullPathName() << ": cannot be read: the file is damaged or holds an encoding no reader supports\n";
            else
                std::cerr << "zento8: " << file.getFullPathName() << ": not a supported audio file type\n";
        }

        return reader;
    }

    /** One sentence for each of the conversion's short failure texts. */
    juce::String describeConversionFailure (const juce::String& message, const juce::File& source)
    {
        // Compares against the exact failure texts of convertTo2chWav; any other text is passed
        // through in parentheses.
        if (message == "creating writer")
            return "cannot create the output file (check the folder exists and is writable)";

        if (message == "write error")
            return "writing the output failed (disk full or not writable); no file was left";

        if (message == "length is zero")
            return "nothing converted: " + source.getFileName() + " holds no audio frames";

        if (message == "invalid samplerate")
            return "nothing converted: " + source.getFileName() + " has no valid sample rate";

        return "conversion failed (" + message + ")";
    }

    juce::String formatSeconds (juce::int64 frames, double rate)
    {
        // Three decimals: 132300 frames at 44100 Hz print "3.000 s". A zero rate prints "? s"
        // instead of dividing by zero.
        return rate > 0.0 ? juce::String ((double) frames / rate, 3) + " s" : juce::String ("? s");
    }

    int runInfo (const juce::StringArray& args)
    {
        // No file argument is a usage error with status 2, which keeps it apart from the status 1
        // of a failing file.
        if (args.isEmpty())
        {
            std::cerr << "usage: zento8 info FILE... [--json]\n";
            return 2;
        }

        const ScopedSingletonCleanup cleanup;
        int status = 0;
        juce::Array<juce::var> described;

        for (const auto& arg : args)
        {
            const auto file = argToFile (arg);
            common::AudioFileTools::SourceProfile profile;

            // The reader is discarded at once; only the profile filled while opening is used. A
            // failed file sets status 1, but the remaining files are still processed.
            if (openOrReport (file, profile) == nullptr)
            {
                status = 1;
                continue;
            }

            // In JSON mode nothing is printed per file; descriptions are gathered and printed once
            // after the loop.
            if (CommandLineTool::wantsJson())
            {
                described.add (JsonReports::describeAudioFile (file, profile));
                continue;
            }

            std::cout << file.getFullPathName() << "\n"
                      << "  reader:      " << profile.readerType << "\n"
                      << "  sample rate: " << juce::String (profile.sampleRate, 0) << " Hz\n"
                      << "  channels:    " << profile.channels << "\n"
                      << "  bits:        " << profile.bitsPerSample << "\n"
                      << "  bit rate:    " << profile.bitRate << " bit/s\n"
                      << "  length:      " << profile.length << " frames ("
                      << formatSeconds (profile.length, profile.sampleRate) << ")\n";
        }

        // One document, also when some files failed: those are on standard error.
        if (CommandLineTool::wantsJson())
            JsonWriter::print (JsonReports::makeList ("files", described));

        return status;
    }

    /** Opens the source and writes it through convertTo2chWav at the given
        rate and bits (rate 0: the reader's own). */
    int runConversion (const juce::StringArray& args, const char* usage, double targetRate, int bits)
    {
        // Exactly one source and one destination are accepted.
        if (args.size() != 2)
        {
            std::cerr << "usage: " << usage << "\n";
            return 2;
        }

        const ScopedSingletonCleanup cleanup;
        const auto source = argToFile (args[0]);
        const auto destination = argToFile (args[1]);

        // Writing over the file being read would destroy it before it is read.
        if (destination == source
            || (destination.exists() && destination.getLinkedTarget() == source.getLinkedTarget()))
        {
            std::cerr << "zento8: the output file must differ from the input file\n";
            return 1;
        }

        // A folder as destination is refused before the source is opened, so nothing is decoded
        // for a command that cannot write.
        if (destination.isDirectory())
        {
            std::cerr << "zento8: " << destination.getFullPathName() << " is a folder\n";
            return 1;
        }

        common::AudioFileTools::SourceProfile sourceProfile;
        auto reader = openOrReport (source, sourceProfile);

        if (reader == nullptr)
            return 1;

        // A target rate of 0, which decode passes, keeps the source's own sample rate; convert
        // always passes 96000 Hz.
        const auto rate = targetRate > 0.0 ? targetRate : sourceProfile.sampleRate;
        common::AudioFileTools::OutputProfile outputProfile;
        // outputProfile receives what was actually written, and that is what the success line
        // reports rather than the requested values.
        const auto result = common::AudioFileTools::convertTo2chWav (reader.get(), destination, rate, bits, &outputProfile);

        if (result.failed())
        {
            std::cerr << "zento8: " << destination.getFullPathName() << ": " << describeConversionFailure (result.getErrorMessage(), source) << "\n";
            return 1;
        }

        std::cout << destination.getFullPathName() << ": " << outputProfile.channels << " channels, "
                  << juce::String (outputProfile.sampleRate, 0) << " Hz, " << outputProfile.bitsPerSample << " bits, "
                  << outputProfile.length << " frames (" << formatSeconds (outputProfile.length, outputProfile.sampleRate)
                  << ") from " << sourceProfile.readerType << "\n";
        return 0;
    }

    // Each CommandRegistrar is constructed during static initialisation, before main runs, with
    // the command's name, usage, help text and handler.
    const CommandRegistrar infoCommand ("info", "info FILE...", "describe audio files: reader, rate, channels, bits, length", runInfo);

    const CommandRegistrar convertCommand ("convert", "convert FILE OUT.wav", "convert to the slot WAV (stereo, 96000 Hz, 24 bits)", [] (const juce::StringArray& args)
                                           { return runConversion (args, "zento8 convert FILE OUT.wav", 96000.0, 24); });

    const CommandRegistrar decodeCommand ("decode", "decode FILE OUT.wav", "write the decoded frames at the file's own rate as stereo 32-bit float WAV", [] (const juce::StringArray& args)
                                          { return runConversion (args, "zento8 decode FILE OUT.wav", 0.0, 32); });
} // namespace
} // namespace cli
