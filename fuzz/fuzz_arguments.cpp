// quillor-gen's argument parser on any command line. Input: the arguments,
// separated by NUL bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "check.h"
#include "cli/Arguments.h"
#include "degrees.h"

namespace {

using quillor::GenOptions;
using quillor::ParsedArguments;

// A command line that asks for exactly these options, in the joined spelling.
std::vector<std::string> Spelled(const GenOptions& o)
{
    std::vector<std::string> args{"--length=" + o.Length,
                                  o.OutputEncoding == quillor::Encoding::Utf8 ? "--encoding=utf-8" : "--encoding=cp1252",
                                  "--own-texts-limit=" + std::to_string(o.OwnTextsLimitMiB)};
    // A view of every degree or of none takes no degree.
    if (o.AllDegrees) args.emplace_back("--all-degrees");
    if (o.Entropy) args.emplace_back("--entropy");
    if (!o.AllDegrees && !o.Entropy)
        args.push_back(quillor::WordDegreeOf(o.Degree) ? "--words=" + std::to_string(quillor::WordDegreeOf(o.Degree))
                                                       : "--degree=" + std::to_string(o.Degree));
    if (o.Seed) args.push_back("--seed=" + std::to_string(*o.Seed));
    if (o.Period) args.emplace_back("--period");
    if (!o.CaseSensitive) args.emplace_back("--ignore-case");
    if (o.Texts) args.push_back("--texts=" + *o.Texts);
    for (const std::string& own : o.OwnTexts) args.push_back("--own-texts=" + own);
    if (o.Stats) args.emplace_back("--stats");
    if (o.LineSearch) args.emplace_back("--line-search");
    if (o.OriginFile) args.push_back("--origin=" + *o.OriginFile);
    if (o.OutputFile) args.push_back("--output=" + *o.OutputFile);
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() <= 64; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    if (size == 0) args.clear();

    const ParsedArguments parsed = quillor::ParseArguments(args);
    switch (parsed.Result) {
    case ParsedArguments::Outcome::Error:
        // One line, whatever the arguments held.
        FUZZ_CHECK(!parsed.Error.empty());
        FUZZ_CHECK(parsed.Error.find_first_of("\r\n") == std::string::npos);
        break;
    case ParsedArguments::Outcome::Run: {
        const GenOptions& o = parsed.Options;
        FUZZ_CHECK(o.Degree >= 0 && o.Degree <= quillor::MaxWordOrder);
        FUZZ_CHECK(!(o.Texts && !o.OwnTexts.empty()));
        // What was understood can be said again and is understood the same.
        const ParsedArguments again = quillor::ParseArguments(Spelled(o));
        FUZZ_CHECK(again.Result == ParsedArguments::Outcome::Run);
        FUZZ_CHECK(again.Options == o);
        break;
    }
    case ParsedArguments::Outcome::Help:
    case ParsedArguments::Outcome::Version:
        break;
    }
    return 0;
}
