#include "CheckCommand.h"

#include <chrono>
#include <map>
#include <optional>

#include "TextCheck.h"

namespace quillor::textcheck {

namespace {

// A damaged text can have thousands of dead ends: the first few of each degree
// and case mode say where to look.
constexpr int ShownPerGroup = 10;

}  // namespace

int RunCheckBaseTexts(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    bool all = false;
    std::optional<std::string> folder;
    for (const auto& arg : args) {
        if (arg == "--all") {
            all = true;
        } else if (arg.starts_with("-") || folder) {
            err << "usage: check_basetexts [--all] [DIR]\n";
            return 2;
        } else {
            folder = arg;
        }
    }

    const auto started = std::chrono::steady_clock::now();
    std::string error;
    const auto texts = ReadTexts(BaseTextPaths(folder.value_or("")), error);
    if (!texts) {
        err << "check_basetexts: " << error << "\n";
        return 2;
    }
    const auto findings = CheckTexts(*texts);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::map<std::pair<int, bool>, int> perGroup;
    std::size_t failing = 0;
    for (const auto& f : findings) {
        if (!Fails(f)) continue;
        ++failing;
        const int seen = ++perGroup[{f.degree, f.caseSensitive}];
        if (all || seen <= ShownPerGroup) out << Describe(f) << "\n";
    }
    for (const auto& f : findings)
        if (!Fails(f)) out << Describe(f) << "\n";
    if (!all)
        for (const auto& [group, count] : perGroup)
            if (count > ShownPerGroup)
                out << DescribeMode(group.first, group.second) << ": " << count - ShownPerGroup << " more (--all shows them)\n";

    const std::string where = folder.value_or(".");
    if (failing == 0) {
        out << "base texts in " << where << " are sound at degrees " << MinDegree << " to " << MaxDegree
            << ", case told apart or not (" << seconds << " s)\n";
        return 0;
    }
    out << failing << " findings in the base texts in " << where << " (" << seconds << " s)\n";
    return 1;
}

}  // namespace quillor::textcheck
