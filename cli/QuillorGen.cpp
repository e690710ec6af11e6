#include "QuillorGen.h"

#include "Arguments.h"
#include "ClockSeed.h"
#include "Cp1252Utf8.h"
#include "TerminalHost.h"
#include "TextOutput.h"
#include "TextFolder.h"
#include "basetext.h"
#include "engine.h"

namespace quillor {

namespace {

void WriteStats(std::ostream& err, const std::string& folder, const TerminalHost& host, const Engine& engine)
{
    err << "texts: " << DescribeTextFolder(folder) << '\n';
    for (std::size_t i = 0; i < BaseTexts.size(); ++i)
        err << BaseTexts[i].FileName << ": passes " << host.ShownPasses()[i] << ", hits " << host.ShownHits()[i]
            << '\n';
    err << "CharCount: " << engine.CharCount() << '\n';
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

        TerminalHost host({o.Degree, o.Length, o.CaseSensitive, o.Period}, output, err);
        Engine engine(host);
        const std::string folder = PickTextFolder(o.Texts);
        engine.SetTextFolder(folder);
        engine.SetLineSearch(o.LineSearch);

        // As in the window: seeded once when it is shown, then one press of Start.
        engine.FormShow(o.Seed ? *o.Seed : ClockSeed());
        if (const Installation found = engine.StartGeneration(); found != Installation::Intact) {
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
