#include "QuillorGen.h"

#include "Arguments.h"
#include "ClockSeed.h"
#include "Cp1252Utf8.h"
#include "TerminalHost.h"
#include "TextOutput.h"
#include "TextFolder.h"
#include "basetext.h"
#include "engine.h"
#include "OwnTextFiles.h"
#include "owntexts.h"

namespace quillor {

namespace {

void WriteStats(std::ostream& err, const std::string& folder, const TerminalHost& host, const Engine& engine)
{
    err << "texts: " << (engine.OwnTextsInUse() ? std::string("own") : DescribeTextFolder(folder)) << '\n';
    // A run of degree 0 or 1 shows no counters at all.
    const auto shown = [](const Counters& c, std::size_t i) { return i < c.size() ? c[i] : 0; };
    for (TextNumber text : engine.Texts())
        err << engine.TextName(text) << ": passes " << shown(host.ShownPasses(), text.Index()) << ", hits "
            << shown(host.ShownHits(), text.Index()) << '\n';
    err << "CharCount: " << engine.CharCount() << '\n';
}

std::string TooSmallMessage(const OwnText& text, int degree)
{
    const OwnTextShortfall shortfall = OwnTextTooSmall(MeasureOwnText(text), degree);
    switch (shortfall.What) {
    case OwnTextShortfall::Kind::NoText: return text.Name + ": there is no text in it";
    case OwnTextShortfall::Kind::LinesTooShort:
        return text.Name + ": degree " + std::to_string(degree) + " needs a line of more than " +
               std::to_string(degree) + " characters, and the longest has " + std::to_string(shortfall.LongestLine);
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
    TextOutput output(out, o.OutputEncoding == Encoding::Utf8);
    try {
        if (parsed.Result == ParsedArguments::Outcome::Help) {
            output.Write(UsageText());
            output.Finish();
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
            for (const std::string& file : files) {
                OwnText text;
                if (!LoadOwnText(file, text, error)) {
                    err << "quillor-gen: " << error << '\n';
                    return ExitUsage;
                }
                const std::string tooSmall = TooSmallMessage(text, o.Degree);
                if (!tooSmall.empty()) {
                    err << "quillor-gen: " << tooSmall << '\n';
                    return ExitUsage;
                }
                own.push_back(std::move(text));
            }
        }

        TerminalHost host({o.Degree, o.Length, o.CaseSensitive, o.Period}, output, err);
        Engine engine(host);
        const std::string folder = PickTextFolder(o.Texts);
        engine.SetTextFolder(folder);
        engine.SetLineSearch(o.LineSearch);
        if (std::string error; !engine.UseOwnTexts(std::move(own), error)) {
            err << "quillor-gen: " << error << '\n';
            return ExitUsage;
        }

        // As in the window: seeded once when it is shown, then one press of Start.
        engine.FormShow(o.Seed ? *o.Seed : ClockSeed());
        if (const Installation found = engine.StartGeneration(); found != Installation::Intact) {
            // The window's message would send a user who named the folder to reinstall.
            if (found == Installation::TextsNotFound)
                err << "quillor-gen: " << MissingBaseTexts(folder)
                    << (o.Texts ? "" : " (--texts names the folder they are in)") << '\n';
            else
                err << Cp1252ToUtf8(text::BrokenInstallation(InstallationMessage(found))) << '\n';
            return ExitBrokenInstall;
        }
        // A negative length: the gauge said why, and no run took place.
        if (host.GaugeRefused()) return ExitUsage;

        const std::uint64_t written = output.Characters();
        output.Write("\n");
        output.Finish();

        if (engine.EndedAtDeadEnd())
            err << "quillor-gen: dead end: \"" << Cp1252ToUtf8(engine.Context())
                << "\" occurs nowhere in the texts with a character after it; " << written
                << " characters written\n";

        if (o.Stats) WriteStats(err, folder, host, engine);
        return ExitDone;
    } catch (const OutputFailed& failure) {
        err << "quillor-gen: cannot write to standard output: " << failure.what() << '\n';
        return ExitWriteFailed;
    }
}

}  // namespace quillor
