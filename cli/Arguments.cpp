/*
 * Turns the command line of quillor-gen into a ParsedArguments value: options to run with, a
 * request for help or the version, or one line of error text. ParseArguments walks the arguments
 * from left to right and hands each value to a small parser, which returns an empty string on
 * success or the message to show. The first error ends the walk, so a caller gets one message at a
 * time. Rules between options are tested only after the walk, so the order in which they were
 * typed does not matter. UsageText builds the help from the same constants and defaults.
 */
#include "Arguments.h"

#include <algorithm>
#include <cstddef>

#include "degrees.h"
#include "entropy.h"
#include "owntexts.h"
#include "samples.h"

namespace quillor {

namespace {

// The digits are compared as characters, so neither the locale nor a negative char value plays a
// part. DigitsValue relies on this test having passed.
bool AllDigits(const std::string& s)
{
    // Without this line an empty value, as in "--seed=", would pass the loop and be read as 0.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A decimal number without sign, saturating far beyond every range we accept.
std::uint64_t DigitsValue(const std::string& s)
{
    // The limit is tested after each digit, so v is at most 2^40 - 1 before a multiplication and
    // the 64 bits cannot overflow. Twenty nines return after the thirteenth as 9999999999999: not
    // the number typed, but above the limits it is compared with. Callers may use the result as a
    // value only after their range test.
    std::uint64_t v = 0;
    for (char c : s) {
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > 0xFFFFFFFFFFull) return v;  // long since out of range
    }
    return v;
}

// Serves only to choose the message: "-5" is told that it is out of range, "abc" that it is not a
// number. A lone "-" is no number, and "-0" counts as negative and is refused.
bool IsNegativeNumber(const std::string& s) { return s.size() > 1 && s[0] == '-' && AllDigits(s.substr(1)); }

// On an error the degree keeps its former value. The range message shows the value without Quoted
// because by then it holds nothing but digits and perhaps a leading minus.
std::string ParseDegree(const std::string& value, int& degree)
{
    // A negative degree is a number all the same, only out of range.
    if (!AllDigits(value) && !IsNegativeNumber(value)) return "--degree: " + Quoted(value) + " is not a number";
    // AllDigits is asked again to catch the negative numbers that the line above let through;
    // DigitsValue must not see their minus sign.
    if (!AllDigits(value) || DigitsValue(value) > MaxDegree) return "--degree: " + value + " is not a degree from 0 to " + std::to_string(MaxDegree);
    degree = static_cast<int>(DigitsValue(value));
    return {};
}

// Word degrees share the Degree field with character degrees: WordOrder maps the number typed to
// the value stored, and WordDegreeOf tells the two kinds apart later. Storing the bare number
// would select a character degree.
std::string ParseWords(const std::string& value, int& degree)
{
    if (!AllDigits(value) && !IsNegativeNumber(value)) return "--words: " + Quoted(value) + " is not a number";
    if (!AllDigits(value) || DigitsValue(value) < 1 || DigitsValue(value) > WordDegreeCount)
        return "--words: " + value + " is not a word degree from 1 to " + std::to_string(WordDegreeCount);
    degree = WordOrder(static_cast<int>(DigitsValue(value)));
    return {};
}

// The seed stays empty unless a valid one is given, so 0 can be asked for and is not confused with
// no seed at all.
std::string ParseSeed(const std::string& value, std::optional<std::uint32_t>& seed)
{
    if (!AllDigits(value) && !IsNegativeNumber(value)) return "--seed: " + Quoted(value) + " is not a number";
    if (!AllDigits(value) || DigitsValue(value) > 0xFFFFFFFFull)
        return "--seed: " + value + " is not a seed from 0 to 4294967295";
    seed = static_cast<std::uint32_t>(DigitsValue(value));
    return {};
}

// The window's length field reads any text, stopping where it stops making sense;
// here what was asked is what runs, or one line says which lengths there are.
std::string ParseLength(const std::string& value, std::string& length)
{
    // Number of prefix characters to skip. "$", "x" and "0x" announce hexadecimal; without one of
    // them a letter is an error, so "1F" is refused while "$1F" is 1 * 16 + 15 = 31.
    std::size_t digits = 0;
    bool hex = false;
    if (value.starts_with("$") || value.starts_with("x") || value.starts_with("X")) {
        digits = 1;
        hex = true;
    } else if (value.starts_with("0x") || value.starts_with("0X")) {
        digits = 2;
        hex = true;
    }
    std::uint64_t v = 0;
    // Refuses an empty value and a prefix with nothing behind it, such as "$" or "0x".
    bool valid = digits < value.size();
    for (std::size_t i = digits; valid && i < value.size(); ++i) {
        const char c = value[i];
        const int d = c >= '0' && c <= '9'                 ? c - '0'
                      : hex && c >= 'a' && c <= 'f'        ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F'        ? c - 'A' + 10
                                                           : -1;
        // A bad character ends the loop here, through the loop condition. The step below still
        // runs once for it, which is why it replaces -1 by 0 before the conversion to unsigned.
        valid = d >= 0;
        // The cap at 2^40 keeps the next multiplication within 64 bits and stays above the largest
        // length. Unlike DigitsValue the loop goes on after reaching it, since the remaining
        // characters must still be checked.
        v = std::min<std::uint64_t>(v * (hex ? 16 : 10) + static_cast<std::uint64_t>(d < 0 ? 0 : d), 1ull << 40);
    }
    if (!valid || v < 1 || v > 2147483647)
        return "--length: " + Quoted(value) + " is not a length from 1 to 2147483647 (decimal, or hexadecimal after $ or 0x)";
    // The text is kept as typed, prefix included, because the length option is a string; v was
    // needed only for the check.
    length = value;
    return {};
}

// The names must match exactly, in lower case: "UTF-8" is refused.
std::string ParseEncoding(const std::string& value, Encoding& encoding)
{
    if (value == "utf-8") {
        encoding = Encoding::Utf8;
    } else if (value == "cp1252") {
        encoding = Encoding::Cp1252;
    } else {
        return "--encoding: " + Quoted(value) + " is not utf-8 or cp1252";
    }
    return {};
}

// The value is in MiB and is stored so, not in bytes. Zero is refused like a negative number.
std::string ParseOwnTextsLimit(const std::string& value, std::uint32_t& mib)
{
    if (!AllDigits(value) && !IsNegativeNumber(value)) return "--own-texts-limit: " + Quoted(value) + " is not a number";
    if (!AllDigits(value) || DigitsValue(value) < 1 || DigitsValue(value) > MaxOwnTextsLimitMiB)
        return "--own-texts-limit: " + value + " is not a size from 1 to " + std::to_string(MaxOwnTextsLimitMiB) +
               " MiB";
    mib = static_cast<std::uint32_t>(DigitsValue(value));
    return {};
}

}  // namespace

// Keeps a message on one line and free of control characters whatever the user typed: byte 0x1B
// comes out as the four characters \x1b. Bytes from 0x80 up pass unchanged, so UTF-8 names stay
// readable.
std::string Quoted(std::string_view s)
{
    static const char* const hex = "0123456789abcdef";
    std::string out = "'";
    for (const char c : s) {
        // Where char is signed, bytes from 0x80 up would be negative, pass the test for less than
        // 0x20 and index the hex digits out of bounds.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out + "'";
}

// Expects the arguments without the program's name, as the first element is already read as an
// option. Repeating an option is allowed: the last value wins, except that --own-texts adds to its
// list.
ParsedArguments ParseArguments(const std::vector<std::string>& args)
{
    ParsedArguments parsed;
    GenOptions& o = parsed.Options;
    // Needed because a length equal to the default cannot be told from one not given, and
    // --all-degrees has a default of its own.
    bool lengthGiven = false;
    std::string degreeBy;  // the option that gave the degree
    // Returns a copy of parsed, so each "return fail(...)" leaves ParseArguments at once. The
    // options read up to then are still in the result, but the outcome marks it as an error.
    auto fail = [&parsed](std::string message) {
        parsed.Result = ParsedArguments::Outcome::Error;
        parsed.Error = std::move(message);
        return parsed;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // rfind with position 0 tests only the start of the string. A lone "-" is reported as an
        // unexpected argument, "-x" as an unknown option.
        if (arg.rfind("--", 0) != 0) {
            if (arg.size() > 1 && arg[0] == '-') return fail("unknown option " + Quoted(arg) + " (see --help)");
            return fail("unexpected argument " + Quoted(arg) + " (see --help)");
        }

        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only the first equals sign splits, so "--output=a=b" names the file "a=b". With
        // "--output=" the value is present but empty, which differs from a missing one.
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }

        const bool takesValue = name == "--degree" || name == "--words" || name == "--length" || name == "--seed" ||
                                name == "--texts" || name == "--encoding" || name == "--origin" || name == "--output" ||
                                name == "--own-texts-limit";
        // One file or folder after it at least, and every further argument up to the next option.
        if (name == "--own-texts") {
            // The form with an equals sign takes exactly one name and is the way to give a name
            // that itself begins with "--".
            if (inlineValue) {
                o.OwnTexts.push_back(*inlineValue);
            } else {
                // The count before this option, not zero, is the measure: an earlier --own-texts
                // may have filled the list already.
                const std::size_t first = o.OwnTexts.size();
                while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.OwnTexts.push_back(args[++i]);
                if (o.OwnTexts.size() == first) return fail("option --own-texts needs a file or a folder");
            }
            // The names are already stored, so the handling of single values below is skipped.
            continue;
        }
        const bool isSwitch = name == "--period" || name == "--ignore-case" || name == "--stats" || name == "--line-search" ||
                              name == "--all-degrees" || name == "--entropy" || name == "--help" ||
                              name == "--version";
        // A new option must be entered in one of the two lists above and also get a branch in the
        // chain below; without the list entry it is refused here.
        if (!takesValue && !isSwitch) return fail("unknown option " + Quoted(name) + " (see --help)");
        if (isSwitch && inlineValue) return fail("option " + name + " takes no value");

        std::string value;
        if (takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];  // taken as it is, so "--degree -1" is a degree, not an option
            } else {
                return fail("option " + name + " needs a value");
            }
        }

        std::string error;
        if (name == "--degree" || name == "--words") {
            // "--degree 3 --degree 5" is accepted and gives 5; only mixing the two options is an
            // error, since both write the same field.
            if (!degreeBy.empty() && degreeBy != name) return fail("--degree and --words exclude each other");
            degreeBy = name;
            error = name == "--degree" ? ParseDegree(value, o.Degree) : ParseWords(value, o.Degree);
        } else if (name == "--length") {
            lengthGiven = true;
            error = ParseLength(value, o.Length);
        } else if (name == "--seed") {
            error = ParseSeed(value, o.Seed);
        } else if (name == "--texts") {
            o.Texts = value;
        } else if (name == "--own-texts-limit") {
            error = ParseOwnTextsLimit(value, o.OwnTextsLimitMiB);
        } else if (name == "--encoding") {
            error = ParseEncoding(value, o.OutputEncoding);
        } else if (name == "--period") {
            o.Period = true;
        } else if (name == "--ignore-case") {
            o.CaseSensitive = false;
        } else if (name == "--stats") {
            o.Stats = true;
        } else if (name == "--line-search") {
            o.LineSearch = true;
        } else if (name == "--origin") {
            if (value.empty()) error = "--origin needs a file name";
            o.OriginFile = value;
        } else if (name == "--output") {
            if (value.empty()) error = "--output needs a file name";
            o.OutputFile = value;
        } else if (name == "--all-degrees") {
            o.AllDegrees = true;
        } else if (name == "--entropy") {
            o.Entropy = true;
        } else if (name == "--help") {
            // Leaves at once: errors in earlier arguments have already been reported, later
            // arguments are not looked at, and the rules between options are not applied.
            parsed.Result = ParsedArguments::Outcome::Help;
            return parsed;
        } else if (name == "--version") {
            parsed.Result = ParsedArguments::Outcome::Version;
            return parsed;
        }
        if (!error.empty()) return fail(error);
    }
    if (o.Texts && !o.OwnTexts.empty()) return fail("--texts and --own-texts exclude each other");
    // One view at a time; a view of every degree or of none takes no degree, nor the counters of one run.
    const char* view = o.Entropy ? "--entropy" : o.AllDegrees ? "--all-degrees" : nullptr;
    // Each bool counts as 0 or 1, so the sum is the number of views asked for. Past this test view
    // names the only one, which the messages below rely on.
    if (o.Entropy + o.AllDegrees + o.OriginFile.has_value() > 1)
        return fail("--origin, --all-degrees and --entropy exclude each other");
    // Asks degreeBy rather than the degree itself, so that a --degree which happens to equal the
    // default is refused too.
    if (view && !degreeBy.empty()) return fail(std::string(view) + " and " + degreeBy + " exclude each other");
    // Where each character came from is told for the characters' degrees.
    if (o.OriginFile && WordDegreeOf(o.Degree)) return fail("--origin and --words exclude each other");
    if (view && o.Stats) return fail(std::string("--stats goes with a single run, not with ") + view);
    if (o.AllDegrees && !lengthGiven) o.Length = SampleLength;
    return parsed;
}

// Nothing ties this text to the parser: an option added to ParseArguments has to be described here
// by hand. Limits and defaults are inserted from the constants and therefore follow them.
std::string UsageText()
{
    // A fresh GenOptions holds the same defaults that ParseArguments starts from, so the help
    // shows the values that really apply.
    const GenOptions defaults;
    const std::string top = std::to_string(MaxDegree), words = std::to_string(WordDegreeCount);
    // The GNU layout, which help2man turns into the manual page: a description
    // goes on in column 20, on the option's line or the next.
    return "Usage: quillor-gen [--degree N | --words N] [OPTION]...\n"
           "  or:  quillor-gen --all-degrees | --entropy [OPTION]...\n"
           "Writes German pseudo-text of the given degree to standard output, as Quillor's\n"
           "window would generate it; --all-degrees and --entropy show the method at work\n"
           "instead.\n"
           "\n"
           "Options:\n"
           "  --degree N        degree of approximation, 0 to " + top + " (default " +
           std::to_string(defaults.Degree) + ")\n"
           "  --words N         word degree 1 to " + words + " instead: words as the units, drawn\n"
           "                    by frequency (1) or after the last N - 1 words (2 to " + words + ")\n"
           "  --length N        maximum text length, 1 to 2147483647, decimal or\n"
           "                    hexadecimal after $ or 0x (default " + defaults.Length + ")\n"
           "  --seed N          seed of the random generator, 0 to 4294967295\n"
           "                    (default: milliseconds since midnight UTC)\n"
           "  --period          end the text with a period\n"
           "  --ignore-case     do not tell upper and lower case apart in the search\n"
           "  --texts DIR       folder of the base texts Btxt1.bxt to Btxt4.bxt\n"
           "                    (default: the current directory, or the installed texts\n"
           "                    when it has none)\n"
           "  --own-texts FILE...\n"
           "                    the book method over these texts instead (a folder stands\n"
           "                    for its *.txt files in name order): UTF-8, UTF-16 with its\n"
           "                    byte-order mark, or Windows-1252 when there is no UTF-8 in\n"
           "                    them; a line of 65536 characters or more is read in\n"
           "                    pieces, as in the base texts; no checksum. The texts take\n"
           "                    turns as the shipped ones do: with three or more, each\n"
           "                    next one differs from the current and the one before; with\n"
           "                    two they alternate\n"
           "  --own-texts-limit MIB\n"
           "                    MiB that the own texts' files may come to in all, 1 to " +
           std::to_string(MaxOwnTextsLimitMiB) + "\n"
           "                    (default " + std::to_string(DefaultOwnTextsLimitMiB) + ", each file at most " +
           std::to_string(OwnTextMaxBytes >> 20) + "); more is refused\n"
           "                    before any output: a run needs some six bytes of memory\n"
           "                    for each byte\n"
           "  --encoding E      encoding of the output: utf-8 (default) or cp1252\n"
           "  --output FILE     write the text to FILE instead of standard output, as\n"
           "                    Quillor's window saves it: the file is replaced as a whole\n"
           "                    once the text is done, and stays as it was when the run\n"
           "                    fails; in cp1252 its line ends are CR LF\n"
           "  --stats           write the passes and hits of each base text and the final\n"
           "                    text length counter to standard error\n"
           "  --line-search     search the texts line by line, as the book method was\n"
           "                    first written, instead of through the index; the same\n"
           "                    text, slower\n"
           "  --origin FILE     also write where each character came from to FILE, one\n"
           "                    tab-separated row per character: its offset in the text\n"
           "                    (from 0), the character, the text's file name, the line\n"
           "                    (from 1, empty lines counted), the column where the\n"
           "                    context's occurrence begins (from 1), the lines the search\n"
           "                    read for it, and the file name and line of the next line\n"
           "                    when the occurrence or the character reach into it; for\n"
           "                    degrees 0 and 1 \"uniform\" or \"frequency\" and the chance\n"
           "                    of the draw\n"
           "  --all-degrees     one sample of every degree from 0 to " + top + " instead, each\n"
           "                    under its name, all from the one seed (shown), each the\n"
           "                    text that --degree with that seed and length makes\n"
           "                    (default length " + std::string(SampleLength) + ")\n"
           "  --entropy         the information per character of the texts instead: one\n"
           "                    row per n from 0 to " + std::to_string(EntropyTop) + " with F_n in bits (F0: log2 of the\n"
           "                    number of characters; F_n: a character given the n - 1\n"
           "                    before it), the distinct contexts of n - 1 characters and\n"
           "                    those seen once\n"
           "  --help            display this help and exit\n"
           "  --version         output version information and exit\n"
           "\n"
           "A context that occurs nowhere in the texts with a character (a word) after it\n"
           "ends the text early: what was made is written, and one line on standard error\n"
           "says so. So does a run that can only repeat itself from some point on (a phrase\n"
           "twice in one line and nowhere else): the line names its context, text and line.\n"
           "\n"
           "The text is written as it is made, at least every 0.1 seconds while it grows,\n"
           "and to a terminal each line as it ends. When standard output or FILE does\n"
           "not take it (closed, a full disk, a pipe nobody reads), one line on standard\n"
           "error names the error.\n"
           "\n"
           "Exit status:\n"
           "  0  done\n"
           "  1  the output could not be written\n"
           "  2  bad arguments\n"
           "  3  base texts missing or changed\n";
}

}  // namespace quillor
