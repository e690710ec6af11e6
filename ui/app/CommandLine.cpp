/*
 * Sorts the program's arguments into file names, options for Qt and options of its own, and builds
 * the help text. ParseCommandLine walks the arguments once; a help or version option or the first
 * error ends the walk, so of "--help --bogus" only the help counts. File names are gathered as
 * given and made absolute after the walk, because the option that names their base folder may
 * stand behind them. The tables of Qt's options decide both what is passed on and how a refusal is
 * worded.
 */
#include "CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "degrees.h"
#include "owntexts.h"
#include "texts.h"
#include "ui/mainwindow/OwnTextFiles.h"

namespace quillor {

namespace {

// The "=" belongs to the prefix, so the option without it is refused as unknown.
constexpr std::string_view CallerDirectoryOption = "--caller-directory=";

// The options Qt takes out of the command line itself (QGuiApplication,
// QApplication, and the X11 platform), each with one dash or two.
constexpr std::array QtOptionsWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "session",  "style",              "stylesheet",    "display", "geometry",       "title",       "name",
    "visual",
};
// These take no value, so the argument after one of them is parsed on its own.
constexpr std::array QtSwitches{"reverse", "widgetcount", "nograb", "dograb"};

// The option's name without its dashes, or empty for what is no Qt option.
std::string_view QtName(std::string_view arg)
{
    // The size test comes first, because arg[1] is read below; a lone "-" is no option.
    if (arg.size() < 2 || arg[0] != '-') return {};
    // "-style" and "--style" both give "style". Only two dashes go at most: "---style" leaves
    // "-style", which no table holds.
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    return arg;
}

template <std::size_t N>
bool Among(const std::array<const char*, N>& names, std::string_view name)
{
    // Since name is a string_view, == compares the characters and not the pointers.
    return std::any_of(names.begin(), names.end(), [name](const char* n) { return name == n; });
}

// The caller's name for a file, absolute: "." steps and doubled slashes go,
// ".." stays, since behind a link it is not the folder the name shows.
std::string Absolute(const std::string& file, const std::string& base)
{
    // Without a base there is nothing to put before a relative name, so it stays as given; an
    // absolute name needs no base and is still tidied below.
    if (base.empty() && (file.empty() || file[0] != '/')) return file;
    // Base "/home/a" and file "./b//c" join to "/home/a/./b//c", and the loop makes "/home/a/b/c"
    // of it.
    const std::string joined = !file.empty() && file[0] == '/' ? file : base + '/' + file;
    std::string out;
    std::size_t i = 0;
    while (i < joined.size()) {
        // The last step has no slash behind it: find gives npos, which min cuts to the size, and i
        // then passes the end and stops the loop.
        const std::size_t end = std::min(joined.find('/', i), joined.size());
        const std::string_view step(joined.data() + i, end - i);
        if (!step.empty() && step != ".") {
            out += '/';
            out += step;
        }
        i = end + 1;
    }
    // A path of nothing but slashes and "." steps leaves no output and means the root.
    return out.empty() ? "/" : out;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

// Takes the arguments in order. QtArguments keeps that order too, with each value right behind its
// option, as main() hands them to QApplication.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& currentDirectory)
{
    CommandLine line;
    // Sets the outcome and returns a copy of line, so that a caller can write "return fail(...)".
    // What was gathered before the error stays in the copy.
    auto fail = [&line](std::string message) {
        line.Result = CommandLine::Outcome::Error;
        line.Error = std::move(message);
        return line;
    };
    std::string base = currentDirectory;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as file names, and after "--" everything does.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        // Only the first "--" is dropped; a second one is caught by the test above and becomes a
        // file name.
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help") {
            line.Result = CommandLine::Outcome::Help;
            return line;
        } else if (arg == "--version") {
            line.Result = CommandLine::Outcome::Version;
            return line;
        } else if (arg.rfind(CallerDirectoryOption, 0) == 0) {
            // Empty when the caller's folder had gone: the names stay as they are.
            const std::string caller = arg.substr(CallerDirectoryOption.size());
            if (!caller.empty() && caller[0] != '/')
                return fail("the caller's directory must be absolute, not " + Quoted(caller));
            base = caller.empty() ? currentDirectory : caller;
        } else if (const std::string_view name = QtName(arg); Among(QtOptionsWithValue, name)) {
            // The value is the next argument whatever it looks like: "-title --help" makes
            // "--help" the title. Only the end of the list counts as a missing value.
            if (i + 1 == args.size()) return fail("option " + Quoted(arg) + " needs a value");
            line.QtArguments.push_back(arg);
            // Stepping i here keeps the loop from reading the value again as a file or an option.
            line.QtArguments.push_back(args[++i]);
        } else if (Among(QtSwitches, name)) {
            line.QtArguments.push_back(arg);
        } else {
            // For "--style=fusion" this is "--style"; without "=" find gives npos and the whole
            // argument is kept. It serves the messages alone, as no joined form is accepted here.
            const std::string named = arg.substr(0, arg.find('='));
            if (named == "--help" || named == "--version") return fail("option " + Quoted(named) + " takes no value");
            // A known option with its value joined on gets a hint of its own, since "unknown
            // option" would mislead.
            if (Among(QtOptionsWithValue, QtName(named)))
                return fail("option " + Quoted(named) + " takes its value as the next argument");
            return fail("unknown option " + Quoted(named) + " (see --help)");
        }
    }
    // Only now is base final: a caller's directory given behind a file name still applies to it.
    for (const std::string& file : files) line.Files.push_back(Absolute(file, base));
    return line;
}

std::string HelpText()
{
    // The limits are put in from the constants, so the help follows when they change. Shifting the
    // byte limit right by 20 divides by 1048576 and rounds down: 4194304 bytes would show as 4
    // MiB.
    const std::string max = std::to_string(MaxOwnTexts);
    return "Usage: quillor [OPTION]... [FILE]...\n"
           "Generate German pseudo-text in a window as statistical approximations of\n"
           "degree 0 to " + std::to_string(MaxDegree) +
           ": letters drawn with equal chances (0) or by German letter\n"
           "frequencies (1); from degree 2 to " + std::to_string(MaxDegree) +
           " by the book method: each next character\n"
           "is the one that follows the next occurrence of the last degree - 1 characters\n"
           "in four German base texts read in rotation. Word degrees 1 to " + std::to_string(WordDegreeCount) +
           " go on with\n"
           "words as the units.\n"
           "\n"
           "With FILE (1 to " + max +
           " text files), Quillor starts with them as its own texts instead\n"
           "of the base texts, as if they were chosen in Datei > Eigene Texte, and keeps\n"
           "the choice for the next start. A text is UTF-8, UTF-16 with its byte-order\n"
           "mark, or Windows-1252, each file at most " + std::to_string(OwnTextMaxBytes >> 20) +
           " MiB. When they cannot serve (a file\n"
           "missing, unreadable, empty, holding a character Windows-1252 lacks, or more\n"
           "than " + max +
           " files), a message in the window says why, and the texts chosen before\n"
           "stay in use.\n"
           "\n"
           "Options:\n"
           "      --help       display this help and exit\n"
           "      --version    output version information and exit\n"
           "\n"
           "Qt's own options are taken as well, with one dash or two: -platform NAME,\n"
           "-platformpluginpath PATH, -platformtheme NAME, -plugin NAME, -style NAME,\n"
           "-stylesheet FILE, -session ID, -qwindowgeometry GEOMETRY, -qwindowicon FILE,\n"
           "-qwindowtitle TITLE, -reverse, -widgetcount, and under X11 -display DISPLAY,\n"
           "-geometry GEOMETRY, -title TITLE, -name NAME, -visual ID, -nograb, -dograb.\n"
           "A file whose name begins with \"-\" follows \"--\".\n"
           "\n"
           "The window reads its base texts Btxt1.bxt to Btxt4.bxt from the current\n"
           "directory; the installed quillor starts it in the folder they are installed\n"
           "in. Settings are kept in $XDG_CONFIG_HOME/Quillor.ini (~/.config/Quillor.ini).\n"
           "The text on the command line instead: quillor-gen --help.\n"
           "\n"
           "Exit status:\n"
           "  0  the window was closed\n"
           "  2  bad arguments\n"
           "  3  base texts missing or changed\n";
}

// The qualifier is needed: inside this namespace the bare name finds this very function, which
// takes no argument.
std::string VersionText() { return text::VersionText("quillor"); }

}  // namespace quillor
