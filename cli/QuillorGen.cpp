/*
 * Carries one command line from its arguments to an exit code. Own texts are read and checked
 * first, then the output file is begun, and only then is the engine set up. From there the run
 * takes one of three paths: the entropy rows, a sample of every degree, or a single generation
 * whose text goes through TerminalHost to standard output or the file. A step that fails says why
 * on err and ends the run early; failed writes arrive as OutputFailed exceptions instead. Notes
 * and counters go to err too, so that they never mix with the text.
 */
#include "QuillorGen.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>

#include "Arguments.h"
#include "ClockSeed.h"
#include "Cp1252Utf8.h"
#include "TerminalHost.h"
#include "TextOutput.h"
#include "TextFolder.h"
#include "Views.h"
#include "settings/FileReplace.h"
#include "basetext.h"
#include "engine.h"
#include "OwnTextFiles.h"
#include "owntexts.h"
#include "degrees.h"
#include "samples.h"
#include "texts.h"

namespace quillor {

namespace {

void WriteStats(std::ostream& err, const std::string& folder, const TerminalHost& host, const Engine& engine)
{
    err << "texts: " << (engine.OwnTextsInUse() ? std::string("own") : DescribeTextFolder(folder)) << '\n';
    // A run of degree 0 or 1 shows no counters at all.
    const auto shown = [](const Counters& c, std::size_t i) { return i < c.size() ? c[i] : 0; };
    // Passes and hits come from the host, which keeps what was shown, and are looked up by the
    // text's index. A text past the end of the counters still gets its line, with zeros.
    for (TextNumber text : engine.Texts())
        err << engine.TextName(text) << ": passes " << shown(host.ShownPasses(), text.Index()) << ", hits "
            << shown(host.ShownHits(), text.Index()) << '\n';
    err << "CharCount: " << engine.CharCount() << '\n';
}

// What FileReplacement says of a path that names no regular file, in words.
std::string ReplaceError(int error) { return error == EINVAL ? "not a regular file" : std::strerror(error); }

// Empty when the text can serve at this degree, which is what the caller tests for. The messages
// say "more than", so Needed is itself not enough: with Needed 5, a longest line of 5 is refused
// and one of 6 would do.
std::string TooSmallMessage(const OwnText& text, int degree)
{
    const OwnTextShortfall shortfall = OwnTextTooSmall(text.Measure, degree);
    switch (shortfall.What) {
    case OwnTextShortfall::Kind::NoText: return text.Name + ": there is no text in it";
    case OwnTextShortfall::Kind::LinesTooShort:
        return text.Name + ": degree " + std::to_string(degree) + " needs a line of more than " +
               std::to_string(shortfall.Needed) + " characters, and the longest has " +
               std::to_string(shortfall.LongestLine);
    case OwnTextShortfall::Kind::TooFewWords:
        return text.Name + ": word degree " + std::to_string(WordDegreeOf(degree)) + " needs a line of more than " +
               std::to_string(shortfall.Needed) + " words, and the longest has " +
               std::to_string(shortfall.MostWords);
    case OwnTextShortfall::Kind::None: break;
    }
    return {};
}

}  // namespace

int RunQuillorGen(const std::vector<std::string>& args, int out, std::ostream& err)
{
    const ParsedArguments parsed = ParseArguments(args);
    if (parsed.Result == ParsedArguments::Outcome::Error) {
        err << "quillor-gen: " << parsed.Error << '\n';
        return ExitUsage;
    }
    const GenOptions& o = parsed.Options;
    TextOutput standardOutput(out, o.OutputEncoding == Encoding::Utf8);
    // These stand outside the try block with the name used in its handler. The file comes before
    // the output built on it, so that it is destroyed after that output.
    std::optional<FileReplacement> file;
    std::optional<TextOutput> fileOutput;
    TextOutput* destination = &standardOutput;  // standard output or the file
    const std::string textName = o.OutputFile ? Quoted(*o.OutputFile) : "to standard output";
    try {
        // Answered before any text or folder is looked at, so that help and version work without
        // them. They are written inside the try block because standard output can fail here as
        // well.
        if (parsed.Result == ParsedArguments::Outcome::Help || parsed.Result == ParsedArguments::Outcome::Version) {
            standardOutput.Write(parsed.Result == ParsedArguments::Outcome::Help ? UsageText() : text::VersionText("quillor-gen"));
            standardOutput.Finish();
            return ExitDone;
        }
        if (o.Texts) {
            if (const std::string why = RefuseTextFolder(*o.Texts); !why.empty()) {
                err << "quillor-gen: " << why << '\n';
                return ExitUsage;
            }
        }

        // Own texts are read, and refused, before anything is written.
        std::vector<OwnText> own;
        if (!o.OwnTexts.empty()) {
            std::vector<std::string> files;
            std::string error;
            if (!ExpandOwnTexts(o.OwnTexts, files, error)) {
                err << "quillor-gen: " << error << '\n';
                return ExitUsage;
            }
            if (const std::string why = OverOwnTextsLimit(files, o.OwnTextsLimitMiB); !why.empty()) {
                err << "quillor-gen: " << why << '\n';
                return ExitUsage;
            }
            // Said in the order of the files: the first that cannot serve.
            OwnTextLoads loads = LoadOwnTexts(files);
            for (std::size_t i = 0; i < files.size(); ++i) {
                // The texts before the failed one are still checked for size first: if the third
                // file cannot be read but the first is too short, the first is reported. Without a
                // failure, Failed must not be an index of the list, or a good file would be
                // refused here.
                if (i == loads.Failed) {
                    err << "quillor-gen: " << loads.Error << '\n';
                    return ExitUsage;
                }
                // The views of every degree or none say it in their own place.
                const bool oneDegree = !o.AllDegrees && !o.Entropy;
                const std::string tooSmall = oneDegree ? TooSmallMessage(loads.Texts[i], o.Degree) : std::string();
                if (!tooSmall.empty()) {
                    err << "quillor-gen: " << tooSmall << '\n';
                    return ExitUsage;
                }
            }
            own = std::move(loads.Texts);
        }

        // Begun before the run, so that a file that cannot be written costs no run.
        if (o.OutputFile) {
            file.emplace(*o.OutputFile, FileReplacement::Folders::MustExist);
            if (file->Descriptor() < 0) {
                err << "quillor-gen: cannot write " << textName << ": " << ReplaceError(file->Error()) << '\n';
                return ExitWriteFailed;
            }
            // Only a file gets CR LF with Windows-1252; standard output is told no more than
            // whether to write UTF-8.
            fileOutput.emplace(*file, o.OutputEncoding == Encoding::Utf8 ? TextForm::Utf8 : TextForm::Cp1252CrLf);
            destination = &*fileOutput;
        }
        TextOutput& output = *destination;

        // The views that are no single run keep their texts to write them out whole.
        const RunOptions options{o.Degree, o.Length, o.CaseSensitive, o.Period};
        TerminalHost host(options, output, err);
        HeadlessHost quiet(options);
        const bool view = o.AllDegrees || o.Entropy;
        // The hosts are declared before the engine and so outlive it. The views get the quiet
        // host, so that their runs do not write to the output as they go; the cast gives both
        // branches the common type Host.
        Engine engine(view ? static_cast<Host&>(quiet) : host);
        engine.SetKeepOrigins(o.OriginFile.has_value());
        const std::string folder = PickTextFolder(o.Texts);
        engine.SetTextFolder(folder);
        engine.SetLineSearch(o.LineSearch);
        if (std::string error; !engine.UseOwnTexts(std::move(own), error)) {
            err << "quillor-gen: " << error << '\n';
            return ExitUsage;
        }

        // Shared by all three paths, so that a broken installation reads the same and ends with
        // the same code in each. The hint about --texts is left out when the user has already
        // named a folder. The other message is Windows-1252 and is converted for the terminal.
        const auto broken = [&](Installation found) {
            // The window's message would send a user who named the folder to reinstall.
            if (found == Installation::TextsNotFound)
                err << "quillor-gen: " << MissingBaseTexts(folder)
                    << (o.Texts ? "" : " (--texts names the folder they are in)") << '\n';
            else
                err << Cp1252ToUtf8(text::BrokenInstallation(InstallationMessage(found))) << '\n';
            return ExitBrokenInstall;
        };
        // The test is whether a seed was given, not its value, so a seed of 0 is used as it is.
        const std::uint32_t seed = o.Seed ? *o.Seed : ClockSeed();
        // Tested before the view of all degrees, so entropy wins if both are set. Both views
        // return before the origins file is opened and before the counters are written.
        if (o.Entropy) {
            std::vector<EntropyRow> rows;
            if (const Installation found = engine.MeasureInformation(o.CaseSensitive, rows); found != Installation::Intact)
                return broken(found);
            WriteEntropyRows(rows, output);
            output.Finish();
            return ExitDone;
        }
        if (o.AllDegrees) {
            std::vector<DegreeSample> samples;
            if (const Installation found = SampleAllDegrees(engine, quiet, seed, samples); found != Installation::Intact)
                return broken(found);
            if (quiet.GaugeRefused()) return ExitUsage;  // a negative length, said by the gauge
            output.Write(AllDegreesText(engine, seed, o.Length, samples));
            output.Finish();
            return ExitDone;
        }

        // Opened before the run, so that a file that cannot be written costs no run.
        std::optional<TextOutput> origins;
        if (o.OriginFile) {
            // Opening empties the file at once, before the run; unlike the output file, it is
            // written in place and not replaced as a whole.
            const int fd = ::open(o.OriginFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd < 0) {
                err << "quillor-gen: cannot write " << Quoted(*o.OriginFile) << ": " << std::strerror(errno) << '\n';
                return ExitWriteFailed;
            }
            origins.emplace(fd, o.OutputEncoding == Encoding::Utf8);
        }

        // As in the window: seeded once when it is shown, then one press of Start.
        engine.FormShow(seed);
        if (const Installation found = engine.StartGeneration(); found != Installation::Intact) return broken(found);
        // A negative length: the gauge said why, and no run took place.
        if (host.GaugeRefused()) return ExitUsage;

        // Taken before the closing line break, so that the notes below count only the characters
        // of the text itself.
        const std::uint64_t written = output.Characters();
        output.Write("\n");
        // The text is finished before any note about how it ended. If this throws, the handler
        // reports the lost text and no note claims characters as written.
        output.Finish();

        // The context goes to err as UTF-8 whatever encoding was chosen for the text.
        if (engine.EndedAtDeadEnd())
            err << "quillor-gen: dead end: \"" << Cp1252ToUtf8(engine.Context())
                << "\" occurs nowhere in the texts with " << (WordDegreeOf(o.Degree) ? "a word" : "a character")
                << " after it; " << written
                << " characters written\n";
        if (const auto& circle = engine.EndedInCircle())
            err << "quillor-gen: circle: \"" << Cp1252ToUtf8(circle->Context) << "\" stands only in line " << circle->Line
                << " of " << engine.TextName(circle->Text) << ", so the text repeats itself from here on; " << written
                << " characters written\n";

        if (o.Stats) {
            // A stream keeps its failed state, so the flush also shows a write to err that failed
            // earlier.
            WriteStats(err, folder, host, engine);
            // Asked for, and lost like text that standard output did not take.
            if (!err.flush()) return ExitWriteFailed;
        }
        // Written last, when the text is already out, so a failure here does not cost the text. It
        // has its own handler because the outer one would name the text's destination instead of
        // this file.
        if (origins) {
            try {
                WriteOriginRows(engine, *origins);
                origins->Finish();
            } catch (const OutputFailed& failure) {
                err << "quillor-gen: cannot write " << Quoted(*o.OriginFile) << ": " << failure.what() << '\n';
                return ExitWriteFailed;
            }
        }
        return ExitDone;
    } catch (const OutputFailed& failure) {
        // For a file the message is built from the error number, so that EINVAL gets the same
        // words as when the file was begun.
        err << "quillor-gen: cannot write " << textName << ": "
            << (o.OutputFile ? ReplaceError(failure.Error) : failure.what()) << '\n';
        return ExitWriteFailed;
    }
}

}  // namespace quillor
