// The settings file layer: what a file's text reads as, and what a sequence of
// writes turns a file into, byte for byte.
#include "settings/IniFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;
namespace fs = std::filesystem;
using quillor::IniFile;
using quillor::test::TempDir;

namespace {


// Binary mode keeps \r\n and lone \r as given, and the string is written by its length, so bytes
// after a NUL go out too. An existing file is cut to nothing first; the stream closes on return,
// so the next reader sees all of it.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as "", the same as an empty one. Where that difference
// matters, a test has to ask for the file's existence separately.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loads `text` (or no file at all) the way the program would.
IniFile Load(const TempDir& dir, const std::optional<std::string>& text)
{
    fs::path file = dir / "Quillor.ini";
    // An empty string still creates a file of zero bytes; only nullopt leaves the path without a
    // file. Both cases occur in kWriteCases.
    if (text) WriteBytes(file, *text);
    return IniFile(file.string());
}

// ---------------------------------------------------------------- strings

struct StringCase {
    const char* name;
    // A std::string and not a char pointer, because some rows hold NUL bytes. Those rows need the
    // s suffix: without it the text would end at the first NUL.
    std::string file;
    const char* section;
    const char* key;
    // Where a row finds its key, def differs from expected, so a default returned by mistake fails
    // the row. Where expected equals def, the key must not be found.
    const char* def;
    std::string expected;
};

// Longer than the 2047 characters a value may have. It has to stand above kStringCases, since
// globals of one file are initialized in the order they are defined.
const std::string kLong(3000, 'a');

// The order of the steps shows in "quotes removed before the cut": without its quotes the value
// has 3001 characters, and the cut leaves b and 2046 a's. Cut first, it would lose the closing
// quote and keep the opening one. Some byte-order mark literals are split before A because a hex
// escape swallows the hex digits that follow it, and A is one.
const std::vector<StringCase> kStringCases = {
    {"plain", "[Data]\r\nTextlaenge=250\r\n", "Data", "Textlaenge", "d", "250"},
    {"lf line ends", "[Data]\nA=1\nTextlaenge=77\n", "Data", "Textlaenge", "d", "77"},
    {"cr only line ends", "[Data]\rA=1\rTextlaenge=78\r", "Data", "Textlaenge", "d", "78"},
    {"last line without end", "[Data]\r\nTextlaenge=79", "Data", "Textlaenge", "d", "79"},
    {"section name case", "[dATA]\r\nTextlaenge=5\r\n", "Data", "Textlaenge", "d", "5"},
    {"key name case", "[Data]\r\nTEXTLAENGE=6\r\n", "Data", "Textlaenge", "d", "6"},
    {"blanks around names", "  [ Data ]  \r\n \tTextlaenge \t= 7\r\n", "Data", "Textlaenge", "d", "7"},
    {"text after section bracket", "[Data] ; settings\r\nA=8\r\n", "Data", "A", "d", "8"},
    {"blanks and tabs around value", "[Data]\r\nA= \t a b \t \r\n", "Data", "A", "d", "a b"},
    {"value keeps later equals", "[Data]\r\nA=x=y\r\n", "Data", "A", "d", "x=y"},
    {"double quotes", "[Data]\r\nA=\"Hallo\"\r\n", "Data", "A", "d", "Hallo"},
    {"single quotes", "[Data]\r\nA='Hallo'\r\n", "Data", "A", "d", "Hallo"},
    {"quotes keep inner blanks", "[Data]\r\nA=  \" a \"  \r\n", "Data", "A", "d", " a "},
    {"one pair only", "[Data]\r\nA=\"\"x\"\"\r\n", "Data", "A", "d", "\"x\""},
    {"empty quotes", "[Data]\r\nA=\"\"\r\n", "Data", "A", "d", ""},
    {"mismatched quotes kept", "[Data]\r\nA=\"x'\r\n", "Data", "A", "d", "\"x'"},
    {"opening quote only", "[Data]\r\nA=\"x\r\n", "Data", "A", "d", "\"x"},
    {"lone quote", "[Data]\r\nA=\"\r\n", "Data", "A", "d", "\""},
    {"quote inside only", "[Data]\r\nA=a\"b\"\r\n", "Data", "A", "d", "a\"b\""},
    {"empty value is not the default", "[Data]\r\nTextlaenge=\r\n", "Data", "Textlaenge", "250", ""},
    {"blank value is empty", "[Data]\r\nTextlaenge=   \r\n", "Data", "Textlaenge", "250", ""},
    {"missing key", "[Data]\r\nA=1\r\n", "Data", "Textlaenge", "250", "250"},
    {"missing section", "[Other]\r\nTextlaenge=1\r\n", "Data", "Textlaenge", "250", "250"},
    {"key of the next section", "[Data]\r\nA=1\r\n[Other]\r\nB=2\r\n", "Data", "B", "def", "def"},
    {"key before any section", "B=2\r\n[Data]\r\nA=1\r\n", "Data", "B", "def", "def"},
    {"no section at all", "Textlaenge=5\r\n", "Data", "Textlaenge", "250", "250"},
    {"empty file", "", "Data", "A", "def", "def"},
    {"line without equals is no key", "[Data]\r\nTextlaenge\r\n", "Data", "Textlaenge", "d", "d"},
    {"comment is no key", "[Data]\r\n;A=1\r\nA=2\r\n", "Data", "A", "d", "2"},
    {"duplicate key: first counts", "[Data]\r\nA=1\r\na=2\r\n", "Data", "A", "d", "1"},
    {"duplicate section: first counts", "[Data]\r\nA=1\r\n[Data]\r\nA=2\r\nB=3\r\n", "Data", "A", "d", "1"},
    {"duplicate section: only the first is searched", "[Data]\r\nA=1\r\n[Data]\r\nB=3\r\n", "Data", "B", "d", "d"},
    {"windows-1252 bytes", "[Data]\r\nA=Gr\xFC\xDF \x80\r\n", "Data", "A", "d", "Gr\xFC\xDF \x80"},
    {"value cut at 2047", "[Data]\r\nA=" + kLong + "\r\n", "Data", "A", "d", std::string(2047, 'a')},
    {"quotes removed before the cut", "[Data]\r\nA=\"b" + kLong + "\"\r\n", "Data", "A", "d",
     "b" + std::string(2046, 'a')},
    {"value ends at a nul byte", "[Data]\r\nA=12\0junk\r\n"s, "Data", "A", "d", "12"},
    {"binary garbage around", "\x01\x02\0\xFF\xFE[\r\n[Data]\r\n\0\0=\x7F\r\nA=ok\r\n\x90\0\r\n"s,
     "Data", "A", "d", "ok"},
    {"megabyte line before the key", "[Data]\r\n" + std::string(1 << 20, 'x') + "\r\nA=ok\r\n",
     "Data", "A", "d", "ok"},
    {"unclosed section line is no section", "[Data\r\nA=1\r\n", "Data", "A", "d", "d"},
    // As an editor saves it "as UTF-8 with BOM".
    {"utf-8 byte-order mark before the section", "\xEF\xBB\xBF[Data]\r\nA=1\r\n", "Data", "A", "d", "1"},
    {"utf-8 byte-order mark before a key line", "\xEF\xBB\xBF" "A=1\r\n[Data]\r\nB=2\r\n", "Data", "A", "d", "d"},
    {"byte-order mark only at the start", "[Data]\r\n\xEF\xBB\xBF" "A=1\r\n", "Data", "\xEF\xBB\xBF" "A", "d", "1"},
};

TEST(IniFileRead, StringTable)
{
    for (const StringCase& c : kStringCases) {
        // The checks do not stop the loop, so a failure needs the row's name to be told from the
        // others.
        SCOPED_TRACE(c.name);
        TempDir dir;
        IniFile ini = Load(dir, c.file);
        EXPECT_EQ(ini.ReadString(c.section, c.key, c.def), c.expected);
    }
}

// The constructor accepts a path with no file behind it. The two ReadBool calls use opposite
// defaults, so a fixed answer would fail one of them.
TEST(IniFileRead, MissingFileGivesDefaults)
{
    TempDir dir;
    IniFile ini = Load(dir, std::nullopt);
    EXPECT_EQ(ini.ReadString("Data", "Textlaenge", "250"), "250");
    EXPECT_EQ(ini.ReadInteger("Data", "Approximationsgrad", 3), 3);
    EXPECT_TRUE(ini.ReadBool("Data", "Grossbuchstaben", true));
    EXPECT_FALSE(ini.ReadBool("Data", "MitPunkt", false));
}

// Here the path exists but yields no text. That has to count as no settings, just like a missing
// file, and not as an error at construction.
TEST(IniFileRead, DirectoryInPlaceOfTheFileGivesDefaults)
{
    TempDir dir;
    fs::create_directory(dir / "Quillor.ini");
    IniFile ini((dir / "Quillor.ini").string());
    EXPECT_EQ(ini.ReadString("Data", "Textlaenge", "250"), "250");
}

// ---------------------------------------------------------------- integers

struct IntegerCase {
    std::string value;  // the text after "A="
    int expected;       // with default 3
};

// Decimal numbers must fit a signed 32-bit int, so 2147483648 gives the default. Hexadecimal ones,
// after $, x or 0x, may fill all 32 bits and are taken as a bit pattern: $FFFFFFFF is -1 and
// $80000000 is INT_MIN, while $100000000 needs a 33rd bit and gives the default. Leading zeros do
// not count against the width, so $000000000FF is 255. A sign goes with decimal only.
const std::vector<IntegerCase> kIntegerCases = {
    {"15", 15},
    {"0", 0},
    {"007", 7},
    {"+5", 5},
    {"-0", 0},
    {"-17", -17},
    {"2147483647", INT_MAX},
    {"-2147483648", INT_MIN},
    {"2147483648", 3},
    {"+2147483648", 3},
    {"-2147483649", 3},
    {"99999999999999999999999", 3},
    {" 12 ", 12},
    {"\t12", 12},
    {"\"42\"", 42},
    {"'42'", 42},
    {"0x0A", 10},
    {"0x0a", 10},
    {"0X1F", 31},
    {"x1f", 31},
    {"X7FFFFFFF", INT_MAX},
    {"$FFFFFFFF", -1},
    {"$ffffffff", -1},
    {"$80000000", INT_MIN},
    {"$000000000FF", 255},
    {"$100000000", 3},
    {"$", 3},
    {"x", 3},
    {"0x", 3},
    {"$G", 3},
    {"$-1", 3},
    {"-$1", 3},
    {"-0x1", 3},
    {"0x 1", 3},
    {"abc", 3},
    {"1e3", 3},
    {"12abc", 3},
    {"12 3", 3},
    {"1.5", 3},
    {"", 3},
    {"-", 3},
    {"+", 3},
    {"+-5", 3},
    {"--5", 3},
    {"00x5", 3},
};

TEST(IniFileRead, IntegerTable)
{
    for (const IntegerCase& c : kIntegerCases) {
        SCOPED_TRACE("A=" + c.value);
        TempDir dir;
        IniFile ini = Load(dir, "[Data]\r\nA=" + c.value + "\r\n");
        // The row with no text after "A=" gives the default here, although ReadString returns ""
        // for such a key: a key that is there but holds no number counts as missing.
        EXPECT_EQ(ini.ReadInteger("Data", "A", 3), c.expected);
        // An expected 3 marks text that is no number, which works because no row spells the number
        // 3. So "abc" must follow the default to -99, while "15" must stay 15 under both.
        EXPECT_EQ(ini.ReadInteger("Data", "A", -99), c.expected == 3 ? -99 : c.expected);
    }
}

// The second read asks for a key that exists, but in another section. A search that ignored
// sections would return 1.
TEST(IniFileRead, IntegerOfMissingKeyIsDefault)
{
    TempDir dir;
    IniFile ini = Load(dir, "[Data]\r\nB=1\r\n"s);
    EXPECT_EQ(ini.ReadInteger("Data", "A", 3), 3);
    EXPECT_EQ(ini.ReadInteger("Other", "B", 3), 3);
}

// ---------------------------------------------------------------- booleans

struct BoolCase {
    // The whole line and not just the value, so that a row can leave the key out; "" then puts
    // only a blank line under the heading.
    const char* line;  // "" for no key at all
    // Equal results for both defaults mean that the value decides; false here and true below mean
    // that the default comes through.
    bool withDefaultFalse;
    bool withDefaultTrue;
};

// A boolean is read as an integer and is true when that is not zero: 2, -1 and 0x10 are true, $0
// is false. Words are no integers, so even "true" gives the default.
const std::vector<BoolCase> kBoolCases = {
    {"A=1", true, true},
    {"A=0", false, false},
    {"A=2", true, true},
    {"A=-1", true, true},
    {"A=$0", false, false},
    {"A=0x10", true, true},
    {"A=", false, true},
    {"A=abc", false, true},
    {"A=true", false, true},
    {"", false, true},
};

TEST(IniFileRead, BoolTable)
{
    for (const BoolCase& c : kBoolCases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        // The s suffix is needed: line is a char pointer, and two char pointers cannot be added.
        IniFile ini = Load(dir, "[Data]\r\n"s + c.line + "\r\n");
        EXPECT_EQ(ini.ReadBool("Data", "A", false), c.withDefaultFalse);
        EXPECT_EQ(ini.ReadBool("Data", "A", true), c.withDefaultTrue);
    }
}

// ---------------------------------------------------------------- writes

struct Write {
    const char* section;
    const char* key;
    // The type held here picks the method that writes it. Rows give text with the s suffix,
    // because a bare literal is a char pointer, and its conversion to bool ranks ahead of the one
    // to std::string in overload resolution.
    std::variant<std::string, int, bool> value;
};

struct WriteCase {
    const char* name;
    std::optional<std::string> start;  // nullopt: no file
    std::vector<Write> writes;
    std::string expected;
};

// A replaced line keeps everything up to its equals sign and its line end: "  textlaenge = 250 "
// becomes "  textlaenge =300". A new key goes right after the last key line of the first matching
// section, or after the heading if there is none, and ends in \r\n whatever the file uses. Text
// without a final line end gets one before anything is appended, except a lone byte-order mark.
// Carriage return and line feed in a value become one blank each, hence the two blanks after
// "Titel" in the row about line breaks.
const std::vector<WriteCase> kWriteCases = {
    {"created file, in the order written",
     std::nullopt,
     {{"Data", "Approximationsgrad", 3},
      {"Data", "Textlaenge", "250"s},
      {"Data", "MitPunkt", false},
      {"Data", "Grossbuchstaben", true},
      {"Data", "Drucktitel", ""s},
      {"Data", "SchriftArt", "Arial"s},
      {"Data", "SchriftFarbe", 0},
      {"Data", "SchriftGroesse", 14}},
     "[Data]\r\nApproximationsgrad=3\r\nTextlaenge=250\r\nMitPunkt=0\r\nGrossbuchstaben=1\r\n"
     "Drucktitel=\r\nSchriftArt=Arial\r\nSchriftFarbe=0\r\nSchriftGroesse=14\r\n"},
    {"empty file",
     ""s,
     {{"Data", "A", "1"s}},
     "[Data]\r\nA=1\r\n"},
    {"replaced where it stands, order kept",
     "[Data]\r\nA=1\r\nB=2\r\nC=3\r\n"s,
     {{"Data", "B", "20"s}, {"Data", "A", "10"s}},
     "[Data]\r\nA=10\r\nB=20\r\nC=3\r\n"},
    {"rewriting a value twice",
     "[Data]\r\nA=1\r\n"s,
     {{"Data", "A", "2"s}, {"Data", "A", "333"s}},
     "[Data]\r\nA=333\r\n"},
    {"replaced line keeps the key as spelled in the file",
     "[data]\r\n  textlaenge = 250 \r\n"s,
     {{"Data", "Textlaenge", "300"s}},
     "[data]\r\n  textlaenge =300\r\n"},
    {"quoted value replaced",
     "[Data]\r\nDrucktitel=\"Alt\"\r\n"s,
     {{"Data", "Drucktitel", "Neu "s}},
     "[Data]\r\nDrucktitel=Neu \r\n"},
    {"integers in decimal, minus when negative",
     "[Data]\r\nApproximationsgrad=0x0A\r\nSchriftFarbe=$FF\r\n"s,
     {{"Data", "Approximationsgrad", -1}, {"Data", "SchriftFarbe", 255}, {"Data", "Min", INT_MIN}},
     "[Data]\r\nApproximationsgrad=-1\r\nSchriftFarbe=255\r\nMin=-2147483648\r\n"},
    {"missing key goes after the last key of its section, not the last section",
     "[Data]\r\nA=1\r\n\r\n[Other]\r\nX=1\r\n"s,
     {{"Data", "B", "2"s}, {"Data", "C", "3"s}},
     "[Data]\r\nA=1\r\nB=2\r\nC=3\r\n\r\n[Other]\r\nX=1\r\n"},
    {"missing key before a comment that leads the next section",
     "[Data]\r\nA=1\r\n; the other one\r\n[Other]\r\n"s,
     {{"Data", "B", "2"s}},
     "[Data]\r\nA=1\r\nB=2\r\n; the other one\r\n[Other]\r\n"},
    {"missing key in a section without keys",
     "[Data]\r\n; nothing yet\r\n[Other]\r\nX=1\r\n"s,
     {{"Data", "B", "2"s}},
     "[Data]\r\nB=2\r\n; nothing yet\r\n[Other]\r\nX=1\r\n"},
    {"missing key after a last line without line end",
     "[Data]\r\nA=1"s,
     {{"Data", "B", "2"s}},
     "[Data]\r\nA=1\r\nB=2\r\n"},
    {"missing section at the end of the file",
     "; Quillor\r\n[Other]\r\nX=1\r\n\r\n"s,
     {{"Data", "A", "1"s}, {"Data", "B", "2"s}},
     "; Quillor\r\n[Other]\r\nX=1\r\n\r\n[Data]\r\nA=1\r\nB=2\r\n"},
    {"missing section after a last line without line end",
     "[Other]\r\nX=1"s,
     {{"Data", "A", "1"s}},
     "[Other]\r\nX=1\r\n[Data]\r\nA=1\r\n"},
    {"other sections, comments, unknown keys and odd lines kept",
     ";c1\r\n[First]\r\nA=keep\r\n\r\n[DATA]\r\n; c2\r\nUnknown = x \r\nodd line\r\nMITPUNKT=1\r\n  \r\n[Last]\r\nMitPunkt=5\r\n"s,
     {{"Data", "MitPunkt", false}, {"Data", "Neu", 7}, {"First", "A", "new"s}},
     ";c1\r\n[First]\r\nA=new\r\n\r\n[DATA]\r\n; c2\r\nUnknown = x \r\nodd line\r\nMITPUNKT=0\r\nNeu=7\r\n  \r\n[Last]\r\nMitPunkt=5\r\n"},
    {"duplicate keys: the first is replaced, the second kept",
     "[Data]\r\nA=1\r\nA=2\r\n"s,
     {{"Data", "A", "9"s}},
     "[Data]\r\nA=9\r\nA=2\r\n"},
    {"duplicate sections: a missing key goes to the first",
     "[Data]\r\nA=1\r\n[Data]\r\nB=2\r\n"s,
     {{"Data", "B", "3"s}},
     "[Data]\r\nA=1\r\nB=3\r\n[Data]\r\nB=2\r\n"},
    {"lf file keeps its line ends, new lines get cr lf",
     "[Data]\nA=1\n"s,
     {{"Data", "A", "2"s}, {"Data", "B", "3"s}},
     "[Data]\nA=2\nB=3\r\n"},
    {"cr only file keeps its line ends",
     "[Data]\rA=1\rB=2\r"s,
     {{"Data", "A", "5"s}, {"Data", "C", "3"s}},
     "[Data]\rA=5\rB=2\rC=3\r\n"},
    {"binary garbage without any section kept",
     "\x01\0\xFF garbage\n\0\0\0"s,
     {{"Data", "A", "1"s}},
     "\x01\0\xFF garbage\n\0\0\0\r\n[Data]\r\nA=1\r\n"s},
    {"nul byte in the replaced value's line",
     "[Data]\r\nA=1\0x\r\nB=\0\r\n"s,
     {{"Data", "A", "2"s}},
     "[Data]\r\nA=2\r\nB=\0\r\n"s},
    {"line breaks in a value cannot split the line",
     "[Data]\r\nDrucktitel=\r\nSchriftArt=Arial\r\n"s,
     {{"Data", "Drucktitel", "Titel\r\n[X]\nY=1"s}},
     "[Data]\r\nDrucktitel=Titel  [X] Y=1\r\nSchriftArt=Arial\r\n"},
    {"utf-8 byte-order mark kept, the one section written to",
     "\xEF\xBB\xBF[Data]\r\nA=1\r\n"s,
     {{"Data", "A", "2"s}, {"Data", "B", "3"s}},
     "\xEF\xBB\xBF[Data]\r\nA=2\r\nB=3\r\n"},
    {"byte-order mark alone: the section follows it",
     "\xEF\xBB\xBF"s,
     {{"Data", "A", "1"s}},
     "\xEF\xBB\xBF[Data]\r\nA=1\r\n"},
    {"windows-1252 value written as bytes",
     std::nullopt,
     {{"Data", "Drucktitel", "Gr\xFC\xDF"s}},
     "[Data]\r\nDrucktitel=Gr\xFC\xDF\r\n"},
};

TEST(IniFileWrite, ResultingFileTable)
{
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        IniFile ini = Load(dir, c.start);
        // The order counts: each write works on the text the one before it left. In the row adding
        // B and C, C lands after B because B is by then the section's last key.
        for (const Write& w : c.writes) {
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The branches must be chosen at compile time. With a plain if, the
                    // WriteString call would have to compile for an int as well.
                    if constexpr (std::is_same_v<T, std::string>) ini.WriteString(w.section, w.key, v);
                    else if constexpr (std::is_same_v<T, int>) ini.WriteInteger(w.section, w.key, v);
                    else ini.WriteBool(w.section, w.key, v);
                },
                w.value);
        }
        // The writes wait for the save, and all go into the file at once.
        EXPECT_EQ(fs::exists(dir / "Quillor.ini"), c.start.has_value());
        // Rows without a start file have nothing to compare, and dereferencing an empty optional
        // is undefined.
        if (c.start) {
            EXPECT_EQ(ReadBytes(dir / "Quillor.ini"), *c.start);
        }
        // Checked before the save as well as after it, so a failure tells whether the editing of
        // the text or the writing of the file went wrong.
        EXPECT_EQ(ini.Text(), c.expected);
        ASSERT_TRUE(ini.Save());
        EXPECT_EQ(ReadBytes(dir / "Quillor.ini"), c.expected);
        // The new text goes through a temporary file in the same folder; none may be left after a
        // save that worked.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Quillor.ini"});
        // Read from text, the same file comes out.
        EXPECT_EQ(IniFile::FromText("unused", c.expected).Text(), c.expected);
    }
}

TEST(IniFileWrite, WrittenValuesReadBackInTheSameAndANewObject)
{
    TempDir dir;
    IniFile ini = Load(dir, "[Data]\r\nTextlaenge=250\r\n"s);
    ini.WriteString("Data", "Textlaenge", "123456");
    // The blanks at the end do go into the file, but reading trims them, so "Titel" comes back
    // below. The object that wrote the value must give the same answer as one loaded afresh.
    ini.WriteString("Data", "Drucktitel", "Titel  ");
    ini.WriteInteger("Data", "SchriftFarbe", 255);
    ini.WriteBool("Data", "MitPunkt", true);
    ASSERT_TRUE(ini.Save());
    IniFile again((dir / "Quillor.ini").string());
    // Pointers, because a braced list of the objects themselves would copy them. Being pointers to
    // const, they also hold the read methods to being const.
    for (const IniFile* f : {&ini, &again}) {
        EXPECT_EQ(f->ReadString("Data", "Textlaenge", "250"), "123456");
        EXPECT_EQ(f->ReadString("Data", "Drucktitel", ""), "Titel");
        EXPECT_EQ(f->ReadInteger("Data", "SchriftFarbe", 0), 255);
        EXPECT_TRUE(f->ReadBool("Data", "MitPunkt", false));
    }
}

TEST(IniFileWrite, MegabyteLineKeptByteForByte)
{
    TempDir dir;
    // The suffix keeps the NUL and the byte after it in the string. The line has no equals sign,
    // so it is neither key nor heading and has to be carried along untouched.
    const std::string big = std::string(1 << 20, 'x') + "\0\x80"s;
    IniFile ini = Load(dir, "[Data]\r\n" + big + "\r\nA=1\r\n");
    ini.WriteString("Data", "A", "2");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadBytes(dir / "Quillor.ini"), "[Data]\r\n" + big + "\r\nA=2\r\n");
}

// Neither a nor a/b exists when the object is made; that is no error until the save, which has to
// create both.
TEST(IniFileWrite, CreatesMissingFolders)
{
    TempDir dir;
    fs::path file = dir / "a/b/Quillor.ini";
    IniFile ini(file.string());
    ini.WriteInteger("Data", "A", 1);
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadBytes(file), "[Data]\r\nA=1\r\n");
}

TEST(IniFileWrite, KeepsTheFilesPermissions)
{
    TempDir dir;
    IniFile ini = Load(dir, "[Data]\r\nA=1\r\n"s);
    // The mode changes after the object has read the file, so the save must take it from the file
    // as it is then, not from what was seen at loading.
    ASSERT_EQ(chmod((dir / "Quillor.ini").c_str(), 0640), 0);
    ini.WriteString("Data", "A", "2");
    ASSERT_TRUE(ini.Save());
    struct stat st;
    ASSERT_EQ(stat((dir / "Quillor.ini").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permission,
    // set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The old file is replaced as a whole, never rewritten in place: whoever still
// has it open (or a crash in the middle) sees the old text complete.
TEST(IniFileWrite, ReplacesTheFileInsteadOfRewritingIt)
{
    TempDir dir;
    const std::string old = "[Data]\r\nA=old\r\n";
    IniFile ini = Load(dir, old);
    // The descriptor stays with the file it opened, not with the name. After a replace it still
    // reaches the old file, which lives on until it is closed; a rewrite in place would show
    // through it.
    int fd = open((dir / "Quillor.ini").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ini.WriteString("Data", "A", "new");
    ASSERT_TRUE(ini.Save());
    // Larger than the 15 bytes of the old text, so extra bytes would show. The new text is 15
    // bytes long too, so only the contents can tell the two apart.
    std::string seen(64, '\0');
    ssize_t n = pread(fd, seen.data(), seen.size(), 0);
    close(fd);
    // Must come before the resize: a result of -1 turned into a size would ask for an enormous
    // string.
    ASSERT_GE(n, 0);
    seen.resize(std::size_t(n));
    EXPECT_EQ(seen, old);
    EXPECT_EQ(ReadBytes(dir / "Quillor.ini"), "[Data]\r\nA=new\r\n");
}

TEST(IniFileWrite, ALinkStaysALinkAndItsFileIsWritten)
{
    TempDir dir;
    WriteBytes(dir / "elsewhere.ini", "[Data]\r\nA=1\r\n");
    fs::create_symlink(dir / "elsewhere.ini", dir / "Quillor.ini");
    IniFile ini((dir / "Quillor.ini").string());
    ini.WriteString("Data", "A", "2");
    ASSERT_TRUE(ini.Save());
    // A rename onto the link's own name would put a plain file in its place and leave
    // elsewhere.ini as it was. The save has to follow the link first and replace the file it leads
    // to.
    EXPECT_TRUE(fs::is_symlink(dir / "Quillor.ini"));
    EXPECT_EQ(ReadBytes(dir / "elsewhere.ini"), "[Data]\r\nA=2\r\n");
}

// ---------------------------------------------------------------- deleting a key

TEST(IniFileDelete, ResultingFileTable)
{
    struct Case {
        const char* name;
        std::string start, expected;
    };
    // Deleting takes every line of the key, whereas a write replaces only the first; a second line
    // left standing would become the value that is read. The line end goes with the line, the
    // heading stays even when its section is empty, and a last line without an end does not gain
    // one.
    const std::vector<Case> cases = {
        {"the key's line goes, the others stay", "[Data]\r\nA=1\r\nZeitlupe=1\r\nB=2\r\n",
         "[Data]\r\nA=1\r\nB=2\r\n"},
        {"names match without regard to case", "[data]\r\n ZEITLUPE = 5\r\n", "[data]\r\n"},
        {"every line of the key", "[Data]\r\nZeitlupe=1\r\nA=1\r\nZeitlupe=2\r\n", "[Data]\r\nA=1\r\n"},
        {"only in its section", "[Other]\r\nZeitlupe=1\r\n[Data]\r\nZeitlupe=1\r\n",
         "[Other]\r\nZeitlupe=1\r\n[Data]\r\n"},
        {"a file without the key stays as it is", "[Data]\r\nA=1", "[Data]\r\nA=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = IniFile::FromText("Quillor.ini", c.start);
        ini.DeleteKey("Data", "Zeitlupe");
        // The rows give the key only values other than 0, so 0 can only be the default: the key is
        // gone for readers as well as from the text.
        EXPECT_EQ(ini.ReadInteger("Data", "Zeitlupe", 0), 0);
        EXPECT_EQ(ini.Text(), c.expected);
    }
}

TEST(IniFileWriteFailure, ReadOnlyFileIsLeftAlone)
{
    TempDir dir;
    const std::string old = "[Data]\r\nA=1\r\n";
    IniFile ini = Load(dir, old);
    // Only the file is made read-only, not its folder. A rename needs write permission on the
    // folder alone and would go through, so the save has to look at the file itself before
    // replacing it.
    ASSERT_EQ(chmod((dir / "Quillor.ini").c_str(), 0444), 0);
    ini.WriteString("Data", "A", "2");
    EXPECT_FALSE(ini.Save());
    EXPECT_EQ(ReadBytes(dir / "Quillor.ini"), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Quillor.ini"});
}

TEST(IniFileWriteFailure, DirectoryInPlaceOfTheFile)
{
    TempDir dir;
    fs::create_directory(dir / "Quillor.ini");
    // Something inside shows that the save did not clear the folder away to make room for its
    // file.
    WriteBytes(dir / "Quillor.ini" / "inside", "x");
    IniFile ini((dir / "Quillor.ini").string());
    ini.WriteString("Data", "A", "1");
    EXPECT_FALSE(ini.Save());
    EXPECT_TRUE(fs::is_directory(dir / "Quillor.ini"));
    EXPECT_EQ(ReadBytes(dir / "Quillor.ini" / "inside"), "x");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Quillor.ini"});
}

TEST(IniFileWriteFailure, FolderIsAFile)
{
    TempDir dir;
    WriteBytes(dir / "conf", "not a folder");
    // A path that runs through a plain file can be neither opened nor created. Reads give their
    // defaults, and the save, which otherwise makes missing folders, must fail without replacing
    // conf by a folder.
    IniFile ini((dir / "conf/Quillor.ini").string());
    EXPECT_EQ(ini.ReadString("Data", "A", "d"), "d");
    ini.WriteString("Data", "A", "1");
    EXPECT_FALSE(ini.Save());
    EXPECT_EQ(ReadBytes(dir / "conf"), "not a folder");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"conf"});
}

// A full disk, made with the file size limit (which also binds root): the write
// fails part way through the temporary file.
TEST(IniFileWriteFailure, DiskFullLeavesTheOldFileWhole)
{
    TempDir dir;
    // About 20000 bytes, well over the 4096 allowed below, so the new text cannot fit.
    const std::string old = "[Data]\r\n; " + std::string(20000, 'c') + "\r\nA=1\r\n";
    // Must come before the limit is set, since Load writes this large file itself.
    IniFile ini = Load(dir, old);

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit goes down. A process without privileges could not raise a lowered hard
    // limit again, and the restore below would fail.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ini.WriteString("Data", "A", "2");
    // Kept for later rather than checked here: the limit binds the whole process, so it has to be
    // lifted before anything else writes to a file.
    const bool ok = ini.Save();
    // The limit goes back before the signal handler. The other way round, there would be a moment
    // in which a large write could end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadBytes(dir / "Quillor.ini"), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Quillor.ini"});
    // The writes are kept for another try, which works once there is room.
    ini.WriteString("Data", "B", "3");
    ASSERT_TRUE(ini.Save());
    // A=2 comes from the write before the failed save and B=3 from the one after it: a failed save
    // must not drop what is still waiting.
    EXPECT_EQ(ReadBytes(dir / "Quillor.ini"), "[Data]\r\n; " + std::string(20000, 'c') + "\r\nA=2\r\nB=3\r\n");
}

}  // namespace
