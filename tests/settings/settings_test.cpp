// The settings as the file holds them: the defaults, what stored values load
// as, what a save writes, and the colour values.
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using quillor::ColorFromRef;
using quillor::ColorToRef;
using quillor::Rgb;
using quillor::Settings;
using quillor::test::TempDir;

// Runs LoadSettings and SaveSettings on a Quillor.ini in a temporary directory, and checks the
// helpers for own texts, slow motion pace, font size and colours. File tests put raw bytes in
// place with WriteText or save a Settings value, then compare the exact bytes through ReadText or
// the loaded members. Both file helpers work in binary mode, so the CRLF line ends reach the
// comparison unchanged. Each file test, and each file case in a table, has its own TempDir, so
// nothing carries over between them.
void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a text
// mismatch.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares member by member without stopping, so one run reports every difference. A new member of
// Settings needs a line here, or the load tests will not notice a wrong value in it.
void ExpectEqual(const Settings& got, const Settings& want)
{
    EXPECT_EQ(got.Degree, want.Degree);
    EXPECT_EQ(got.MaxLength, want.MaxLength);
    EXPECT_EQ(got.EndWithPoint, want.EndWithPoint);
    EXPECT_EQ(got.CaseSensitive, want.CaseSensitive);
    EXPECT_EQ(got.PrintTitle, want.PrintTitle);
    EXPECT_EQ(got.FontName, want.FontName);
    EXPECT_EQ(got.FontColor, want.FontColor);
    EXPECT_EQ(got.FontSize, want.FontSize);
    EXPECT_EQ(got.SlowMotion, want.SlowMotion);
    EXPECT_EQ(got.OwnTexts, want.OwnTexts);
    EXPECT_EQ(got.ColourByOrigin, want.ColourByOrigin);
}

TEST(Settings, WithoutAFileTheDefaults)
{
    TempDir dir;
    const Settings s = quillor::LoadSettings(dir.File("Quillor.ini"));
    // The values are positional, in the member order of Settings. Members left off the end, such
    // as SlowMotion and OwnTexts, take their own defaults.
    ExpectEqual(s, {3, "250", false, true, "", "Arial", 0, 14});
}

TEST(Settings, StoredValuesLoad)
{
    struct Case {
        const char* name;
        std::string lines;
        Settings expected;
    };
    const std::string longName(40, 'F');
    // A number outside the range and text that is no number end differently: degree 17 loads as
    // -1, no item, while "drei" falls back to the default 3. Hexadecimal is read too, so 0x0C
    // gives 12 and 0x1E gives 30. A key present with no value overrides the default with an empty
    // text, whereas a missing key keeps it. The 40-character font name is cut to its first 31.
    const std::vector<Case> cases = {
        {"all keys", "Approximationsgrad=7\r\nTextlaenge=-12\r\nMitPunkt=1\r\nGrossbuchstaben=0\r\n"
                     "Drucktitel=M\xE4rchen\r\nSchriftArt=Courier New\r\nSchriftFarbe=255\r\nSchriftGroesse=-19\r\n",
         {7, "-12", true, false, "M\xE4rchen", "Courier New", 255, -19}},
        {"hex degree", "Approximationsgrad=0x0C\r\n", {12, "250", false, true, "", "Arial", 0, 14}},
        {"13 is the first word degree", "Approximationsgrad=13\r\n", {13, "250", false, true, "", "Arial", 0, 14}},
        {"16 is the last word degree", "Approximationsgrad=16\r\n", {16, "250", false, true, "", "Arial", 0, 14}},
        {"degree 17 is no item", "Approximationsgrad=17\r\n", {-1, "250", false, true, "", "Arial", 0, 14}},
        {"degree -2 is no item", "Approximationsgrad=-2\r\n", {-1, "250", false, true, "", "Arial", 0, 14}},
        {"unreadable degree", "Approximationsgrad=drei\r\n", {3, "250", false, true, "", "Arial", 0, 14}},
        {"empty texts stay empty", "Textlaenge=\r\nSchriftArt=\r\n", {3, "", false, true, "", "", 0, 14}},
        {"any number is true", "MitPunkt=-4\r\n", {3, "250", true, true, "", "Arial", 0, 14}},
        {"font name cut", "SchriftArt=" + longName + "\r\n",
         {3, "250", false, true, "", longName.substr(0, 31), 0, 14}},
        {"slow motion at a pace of its own", "Zeitlupe=0x1E\r\n", {3, "250", false, true, "", "Arial", 0, 14, 30}},
        {"unreadable slow motion is off", "Zeitlupe=ja\r\n", {3, "250", false, true, "", "Arial", 0, 14, 0}},
        {"own texts, in their order", "EigeneTexte=/home/a/Gedicht.txt|/b c/M\xC3\xB6rike.txt\r\n",
         {3, "250", false, true, "", "Arial", 0, 14, 0, {"/home/a/Gedicht.txt", "/b c/M\xC3\xB6rike.txt"}}},
        {"empty pieces are no texts", "EigeneTexte=|/a.txt||/b.txt|\r\n",
         {3, "250", false, true, "", "Arial", 0, 14, 0, {"/a.txt", "/b.txt"}}},
        {"an empty key means the shipped texts", "EigeneTexte=\r\n", {3, "250", false, true, "", "Arial", 0, 14}},
        {"system colour, size 0", "SchriftFarbe=-2147483640\r\nSchriftGroesse=0\r\n",
         {3, "250", false, true, "", "Arial", -2147483640, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Only the case's own lines are written, so every case also checks that the absent keys
        // take their defaults.
        WriteText(dir / "Quillor.ini", "[Data]\r\n" + c.lines);
        ExpectEqual(quillor::LoadSettings(dir.File("Quillor.ini")), c.expected);
    }
}

TEST(Settings, SaveWritesTheEightKeysInOrderAndLoadsBack)
{
    TempDir dir;
    ASSERT_TRUE(quillor::SaveSettings(dir.File("Quillor.ini"), Settings{}));
    EXPECT_EQ(ReadText(dir / "Quillor.ini"),
              "[Data]\r\nApproximationsgrad=3\r\nTextlaenge=250\r\nMitPunkt=0\r\nGrossbuchstaben=1\r\n"
              "Drucktitel=\r\nSchriftArt=Arial\r\nSchriftFarbe=0\r\nSchriftGroesse=14\r\n");

    // All eight values differ from their defaults, so a key not written or not read back would
    // show. The save goes over the file from the first half, which also tests replacing stored
    // values.
    const Settings changed{-1, "1234", true, false, "Klasse 7b", "Courier New", 0x123456, -20};
    ASSERT_TRUE(quillor::SaveSettings(dir.File("Quillor.ini"), changed));
    ExpectEqual(quillor::LoadSettings(dir.File("Quillor.ini")), changed);
}

// Slow motion adds a key only while it is on: switched off again, the file is
// what it would have been had it never been on.
TEST(Settings, SlowMotionKeyOnlyWhileOn)
{
    TempDir dir;
    const std::string eight =
        "[Data]\r\nApproximationsgrad=3\r\nTextlaenge=250\r\nMitPunkt=0\r\nGrossbuchstaben=1\r\n"
        "Drucktitel=\r\nSchriftArt=Arial\r\nSchriftFarbe=0\r\nSchriftGroesse=14\r\n";
    Settings s;
    s.SlowMotion = 1;
    ASSERT_TRUE(quillor::SaveSettings(dir.File("Quillor.ini"), s));
    // The stored number is written as it is: 1 stays 1, although SlowMotionPace turns it into 15.
    EXPECT_EQ(ReadText(dir / "Quillor.ini"), eight + "Zeitlupe=1\r\n");
    EXPECT_EQ(quillor::LoadSettings(dir.File("Quillor.ini")).SlowMotion, 1);

    s.SlowMotion = 0;
    // This save meets a file that already holds the extra key, so it has to remove that line;
    // writing Zeitlupe=0 would fail the comparison below.
    ASSERT_TRUE(quillor::SaveSettings(dir.File("Quillor.ini"), s));
    EXPECT_EQ(ReadText(dir / "Quillor.ini"), eight);
    EXPECT_EQ(quillor::LoadSettings(dir.File("Quillor.ini")).SlowMotion, 0);
}

// Own texts add their key only while chosen; back to the shipped texts, the
// file is as it always was.
TEST(Settings, OwnTextsKeyOnlyWhileChosen)
{
    TempDir dir;
    const std::string eight =
        "[Data]\r\nApproximationsgrad=3\r\nTextlaenge=250\r\nMitPunkt=0\r\nGrossbuchstaben=1\r\n"
        "Drucktitel=\r\nSchriftArt=Arial\r\nSchriftFarbe=0\r\nSchriftGroesse=14\r\n";
    Settings s;
    s.OwnTexts = {"/t/eins.txt", "/t/zwei und drei.txt"};
    ASSERT_TRUE(quillor::SaveSettings(dir.File("Quillor.ini"), s));
    EXPECT_EQ(ReadText(dir / "Quillor.ini"), eight + "EigeneTexte=/t/eins.txt|/t/zwei und drei.txt\r\n");
    EXPECT_EQ(quillor::LoadSettings(dir.File("Quillor.ini")).OwnTexts, s.OwnTexts);

    s.OwnTexts.clear();
    ASSERT_TRUE(quillor::SaveSettings(dir.File("Quillor.ini"), s));
    // An empty EigeneTexte key would also load as no own texts, so only the comparison of bytes
    // proves that the line is gone.
    EXPECT_EQ(ReadText(dir / "Quillor.ini"), eight);
}

// Colouring by origin, the same: a key only while on.
TEST(Settings, ColourByOriginKeyOnlyWhileOn)
{
    TempDir dir;
    const std::string path = dir.File("Quillor.ini");
    ASSERT_TRUE(quillor::SaveSettings(path, Settings{}));
    // Taken from a real save instead of a literal, so this test depends only on what the flag
    // adds.
    const std::string eight = ReadText(dir / "Quillor.ini");
    Settings s;
    s.ColourByOrigin = true;
    ASSERT_TRUE(quillor::SaveSettings(path, s));
    EXPECT_EQ(ReadText(dir / "Quillor.ini"), eight + "HerkunftEinfaerben=1\r\n");
    EXPECT_TRUE(quillor::LoadSettings(path).ColourByOrigin);
    s.ColourByOrigin = false;
    ASSERT_TRUE(quillor::SaveSettings(path, s));
    EXPECT_EQ(ReadText(dir / "Quillor.ini"), eight);
    EXPECT_FALSE(quillor::LoadSettings(path).ColourByOrigin);
}

// What would not come back as it was is refused before it is stored: the
// separator or a line break in a path, what the reading trims or unquotes, a
// value longer than a read returns.
TEST(Settings, OwnTextsStorableOnlyWhenTheyComeBackTheSame)
{
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        bool storable;
    };
    // The limits concern the joined value, not just each path. In "quoted whole" neither path is
    // quoted by itself, but joined by the bar they begin and end with a quote, which the reading
    // would strip. An empty path is lost because loading skips empty pieces. The slash plus 2046
    // letters makes 2047 characters, the longest value that comes back; one more is refused. The
    // umlaut literal is split because the b after \x9C would otherwise be read as another hex
    // digit.
    const std::vector<Case> cases = {
        {"plain", {"/a/b.txt", "/c/d e.txt"}, true},
        {"umlauts as UTF-8", {"/Sch\xC3\xBCler/\xC3\x9C" "bung.txt"}, true},
        {"bar in a name", {"/a/x|y.txt"}, false},
        {"line break in a name", {"/a/x\ny.txt"}, false},
        {"carriage return in a name", {"/a/x\ry.txt"}, false},
        {"blank at the end", {"/a/b.txt", "/a/c.txt "}, false},
        {"tab at the start", {"\t/a/b.txt"}, false},
        {"quoted whole", {"\"/a.txt", "b\""}, false},
        {"a quote inside", {"/a/\"b\".txt"}, true},
        {"empty path", {"/a.txt", ""}, false},
        {"as long as a read returns", {"/" + std::string(2046, 'x')}, true},
        {"one longer", {"/" + std::string(2047, 'x')}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quillor::OwnTextsStorable(c.paths), c.storable);
        // Each refusal is one that the file would not have kept.
        TempDir dir;
        Settings s;
        s.OwnTexts = c.paths;
        // The save is expected to succeed even for a list that OwnTextsStorable refuses, so its
        // result does not tell whether the paths will come back. A caller has to ask beforehand.
        ASSERT_TRUE(quillor::SaveSettings(dir.File("Quillor.ini"), s));
        // Works in both directions: a storable list must load unchanged, and a refused one must
        // really come back different, so the check can be neither too lax nor too strict.
        EXPECT_EQ(quillor::LoadSettings(dir.File("Quillor.ini")).OwnTexts == c.paths, c.storable);
    }
}

TEST(Settings, SlowMotionPace)
{
    struct Case {
        int stored, pace;
    };
    // From 2 to 60 the stored number is the pace itself. A stored 1 means on at the usual pace,
    // 15, and the values outside the range, such as 61 and -3, give 15 too.
    const std::vector<Case> cases = {{1, 15}, {2, 2}, {30, 30}, {60, 60}, {61, 15}, {-3, 15}, {0x7FFFFFFF, 15}};
    for (const Case& c : cases) EXPECT_EQ(quillor::SlowMotionPace(c.stored), c.pace) << c.stored;
}

// Killed in the middle of a save, the file is the old one or the new one: never
// some keys new and others old.
TEST(Settings, TheEightKeysGoIntoTheFileInOneReplace)
{
    TempDir dir;
    WriteText(dir / "Quillor.ini", "[Data]\r\nApproximationsgrad=5\r\n");
    // Without IN_NONBLOCK the reading loop below would hang once the queue is empty; with it, read
    // returns -1 and the loop ends.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch starts after WriteText, so the test's own write is not counted. It is set on the
    // directory because a rename puts a new file under the name, and a watch on the old file would
    // not report that arrival.
    ASSERT_GE(::inotify_add_watch(watch, dir.Path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    ASSERT_TRUE(quillor::SaveSettings(dir.File("Quillor.ini"), Settings{}));

    int replaces = 0, written = 0;
    alignas(inotify_event) char events[16384];
    ssize_t n;
    // One read can return several events, each a header followed by a name of varying length.
    while ((n = ::read(watch, events, sizeof events)) > 0) {
        for (char* p = events; p < events + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            replaces += (e->mask & IN_MOVED_TO) != 0;
            written += (e->mask & IN_CLOSE_WRITE) != 0;
            // The len field counts the name with its padding, so this step lands on the next
            // header.
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(watch);
    // Exactly one rename into place: saving key by key would give several, with a half-updated
    // file between them.
    EXPECT_EQ(replaces, 1);
    EXPECT_LE(written, 1);
    EXPECT_EQ(ReadText(dir / "Quillor.ini"),
              "[Data]\r\nApproximationsgrad=3\r\nTextlaenge=250\r\nMitPunkt=0\r\nGrossbuchstaben=1\r\n"
              "Drucktitel=\r\nSchriftArt=Arial\r\nSchriftFarbe=0\r\nSchriftGroesse=14\r\n");
}

TEST(Settings, OtherLinesOfTheFileStay)
{
    TempDir dir;
    // The section is not the first one and already holds an unknown key, so the save has to find
    // it and leave its neighbours alone.
    WriteText(dir / "Quillor.ini", "; notes\r\n[Other]\r\nx=1\r\n[Data]\r\nExtra=keep\r\nMitPunkt=1\r\n");
    ASSERT_TRUE(quillor::SaveSettings(dir.File("Quillor.ini"), Settings{}));
    const std::string text = ReadText(dir / "Quillor.ini");
    // With start position 0, rfind can match only at the beginning. MitPunkt must change where it
    // stands, right behind Extra; whatever follows it is not compared.
    EXPECT_EQ(text.rfind("; notes\r\n[Other]\r\nx=1\r\n[Data]\r\nExtra=keep\r\nMitPunkt=0\r\n", 0), 0u) << text;
}

// As an editor saves it "as UTF-8 with BOM": read past the mark, kept on write,
// and the settings go into the file's one section.
TEST(Settings, AFileBeginningWithAByteOrderMarkKeepsItAndItsOneSection)
{
    TempDir dir;
    WriteText(dir / "Quillor.ini", "\xEF\xBB\xBF[Data]\r\nApproximationsgrad=7\r\nTextlaenge=400\r\n");
    Settings s = quillor::LoadSettings(dir.File("Quillor.ini"));
    // Were the mark taken as part of the first line, the section would not be recognised and the
    // defaults 3 and 250 would come back.
    EXPECT_EQ(s.Degree, 7);
    EXPECT_EQ(s.MaxLength, "400");
    s.Degree = 5;
    ASSERT_TRUE(quillor::SaveSettings(dir.File("Quillor.ini"), s));
    // The two keys already there keep their lines, and the six absent ones follow in the usual
    // order.
    EXPECT_EQ(ReadText(dir / "Quillor.ini"),
              "\xEF\xBB\xBF[Data]\r\nApproximationsgrad=5\r\nTextlaenge=400\r\nMitPunkt=0\r\nGrossbuchstaben=1\r\n"
              "Drucktitel=\r\nSchriftArt=Arial\r\nSchriftFarbe=0\r\nSchriftGroesse=14\r\n");
}

TEST(Settings, AFileThatCannotBeWrittenIsSaid)
{
    TempDir dir;
    // A directory under the file's name blocks the save even for root, whom permission bits would
    // not stop.
    std::filesystem::create_directory(dir / "Quillor.ini");
    EXPECT_FALSE(quillor::SaveSettings(dir.File("Quillor.ini"), Settings{}));
}

TEST(Settings, EverySizeIsShownWithoutOverflow)
{
    using quillor::ShownSize;
    struct Case {
        int stored;
        ShownSize shown;
    };
    // A positive size goes into the first member, a negative one into the second without its sign:
    // 14 gives {14, 0} and -19 gives {0, 19}. Either is capped at 512. For INT_MIN the sign cannot
    // be dropped within an int, so the bound has to apply before the negation.
    const Case cases[] = {
        {14, {14, 0}},     {1, {1, 0}},          {0, {0, 0}},         {-19, {0, 19}},       {-1, {0, 1}},
        // Bounded by the font dialog's largest size, so that the text stays readable.
        {512, {512, 0}},   {513, {512, 0}},      {2000, {512, 0}},    {100000, {512, 0}},   {INT_MAX, {512, 0}},
        {-512, {0, 512}},  {-100000, {0, 512}},  {INT_MIN + 1, {0, 512}},
        {INT_MIN, {0, 512}},  // its height, 2147483648, is no int
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(quillor::SizeToShow(c.stored), c.shown);
    }
}

TEST(Settings, ColourValues)
{
    struct Case {
        int ref;
        std::optional<Rgb> rgb;
    };
    // Red sits in the lowest byte and blue in the third: 0x123456 splits into red 0x56, green 0x34
    // and blue 0x12. Negative numbers and those above 0xFFFFFF have no Rgb, though LoadSettings
    // keeps a value such as -2147483640 unchanged.
    const std::vector<Case> cases = {
        {0, Rgb{0, 0, 0}},          {255, Rgb{255, 0, 0}},          {0xFF00, Rgb{0, 255, 0}},
        {0xFF0000, Rgb{0, 0, 255}}, {0x123456, Rgb{0x56, 0x34, 0x12}}, {0xFFFFFF, Rgb{255, 255, 255}},
        {0x1000000, std::nullopt},  {-1, std::nullopt},             {-2147483640, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(ColorFromRef(c.ref), c.rgb);
        // The way back is checked only where there is a colour, since dereferencing an empty
        // optional is undefined.
        if (c.rgb) {
            EXPECT_EQ(ColorToRef(*c.rgb), c.ref);
        }
    }
}

}  // namespace
