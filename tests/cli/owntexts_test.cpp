// quillor-gen over texts the user brings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "TestSupport.h"
#include "engine.h"
#include "headlesshost.h"
#include "tests/support/TempDir.h"

namespace quillor::test {
namespace {

void Write(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps the line ends as they were given. The temporary stream closes at the end
    // of the statement, so the bytes are in the file before a program is started on it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The poem in lines, written in one of the forms an own text may take.
const std::vector<std::string> Poem = {"Der Mond ist aufgegangen,", "die goldnen Sternlein prangen",
                                       "am Himmel hell und klar;", "der Wald steht schwarz und schweiget,",
                                       "und aus den Wiesen steiget", "der wei\xC3\x9F" "e Nebel wunderbar."};
// The second text. Its letters outside ASCII all begin with 0xC3 in UTF-8, which is what Form
// needs in order to turn them into Windows-1252.
const std::vector<std::string> Song = {"Wer reitet so sp\xC3\xA4t durch Nacht und Wind?",
                                       "Es ist der Vater mit seinem Kind;", "er hat den Knaben wohl in dem Arm,",
                                       "er fa\xC3\x9Ft ihn sicher, er h\xC3\xA4lt ihn warm."};

// Puts end after each line, the last one included, and gives the result as UTF-8 or Windows-1252.
// A byte-order mark goes with UTF-8 only: with cp1252 set as well, its three bytes would pass
// through the loop unchanged.
std::string Form(const std::vector<std::string>& lines, const std::string& end, bool cp1252, bool bom)
{
    std::string s = bom ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : lines) s += line + end;
    if (!cp1252) return s;
    std::string out;  // UTF-8 to Windows-1252 for the few letters used here
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        // U+00C0 to U+00FF are 0xC3 and a second byte that lies 0x40 below the Windows-1252 code.
        // For the sharp s, 0xC3 0x9F gives 0x9F + 0x40 = 0xDF. The ++i takes the second byte
        // along, so the loop does not see it again.
        if (b == 0xC3) out += static_cast<char>(static_cast<unsigned char>(s[++i]) + 0x40);
        else out += s[i];
    }
    return out;
}

// UTF-8 as UTF-16 with its byte-order mark (the letters used here need no surrogates).
std::string Utf16(const std::string& utf8, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned cp = static_cast<unsigned char>(utf8[i]);
        // Decodes sequences of two bytes: 0xC3 0x9F gives (0x03 << 6) | 0x1F = 0xDF. Texts passed
        // in must therefore stay below U+0800, where UTF-8 needs no third byte.
        if (cp >= 0xC0) cp = ((cp & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
        // The braces make a string of exactly two characters, so the zero high byte of an ASCII
        // letter is kept and does not end the string.
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

// What the engine itself makes over the same texts.
std::string EngineText(const std::vector<std::string>& files, int degree, std::uint32_t seed)
{
    std::vector<OwnText> texts;
    for (const std::string& f : files) {
        OwnText t;
        std::string error;
        EXPECT_TRUE(LoadOwnText(f, t, error)) << error;
        texts.push_back(t);
    }
    // The length is fixed at 300, so a run that is compared with this text has to ask for --length
    // 300 too.
    HeadlessHost host({degree, "300", true, false});
    Engine engine(host);
    std::string error;
    // The texts are handed over before the seed is set and the generation started; the finished
    // text is then read from the host, not from the engine.
    EXPECT_TRUE(engine.UseOwnTexts(texts, error));
    engine.FormShow(seed);
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    return host.Text();
}

// The forms differ in encoding, byte-order mark and line ends, but must all lead to one output. A
// run is compared with the engine over the same files and also with the output of the first form.
// The second comparison is needed because the engine loads the files itself: a form misread by
// program and engine alike would pass the first one.
TEST(QuillorGenOwnTexts, EveryFormOfTheSameTextGivesTheSameRun)
{
    TempDir dir;
    struct Form_ {
        const char* name;
        std::string end;
        bool cp1252, bom;
        int utf16 = 0;  // 1 little-endian, 2 big-endian
    };
    const Form_ forms[] = {{"utf8-lf", "\n", false, false},         {"utf8-bom-crlf", "\r\n", false, true},
                           {"cp1252-cr", "\r", true, false},        {"cp1252-crlf", "\r\n", true, false},
                           {"utf16le-crlf", "\r\n", false, false, 1}, {"utf16be-lf", "\n", false, false, 2}};
    std::string first;
    for (const Form_& f : forms) {
        SCOPED_TRACE(f.name);
        const std::string poem = dir.File(std::string(f.name) + "-poem.txt");
        const std::string song = dir.File(std::string(f.name) + "-song.txt");
        const auto form = [&](const std::vector<std::string>& lines) {
            const std::string s = Form(lines, f.end, f.cp1252, f.bom);
            // Utf16 reads UTF-8, so the rows that set utf16 leave cp1252 and bom false; Utf16 adds
            // a mark of its own.
            return f.utf16 ? Utf16(s, f.utf16 == 2) : s;
        };
        Write(poem, form(Poem));
        Write(song, form(Song));
        // With cp1252 as the output encoding the program writes the engine's own bytes, so they
        // are compared without a conversion, apart from the line feed the program puts at the end.
        const ProcessResult got = RunProgram({"--own-texts", poem, song, "--degree", "4", "--length", "300",
                                              "--seed", "11", "--encoding", "cp1252"});
        EXPECT_EQ(got.ExitCode, 0) << got.Err;
        EXPECT_EQ(got.Err, "");
        EXPECT_EQ(got.Out, EngineText({poem, song}, 4, 11) + "\n");
        if (first.empty()) first = got.Out;
        EXPECT_EQ(got.Out, first);
    }
    // Keeps the comparisons from passing on texts that are all empty or very short.
    EXPECT_GT(first.size(), 250u);
}

// Runs the same files once by their folder and once by their names in sorted order. Equal text and
// equal counters show that the folder was expanded in that order.
TEST(QuillorGenOwnTexts, AFolderStandsForItsTextFilesInNameOrder)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "texte");
    const std::string names[] = {"c.txt", "a.txt", "e.txt", "b.txt", "d.txt"};
    // The files are created as c, a, e, b, d, so the order of creation is not the order of names.
    // Even positions get the song and odd ones the poem: a and b hold the poem, c, d and e the
    // song. A folder read in the order of creation would thus give the engine another sequence of
    // texts.
    for (std::size_t i = 0; i < 5; ++i)
        Write(dir.File("texte/" + names[i]), Form(i % 2 ? Poem : Song, "\n", false, false));
    // Does not end in .txt and must be passed over. If it were taken, its line would stand after
    // e.txt, where CharCount is expected below.
    Write(dir.File("texte/notes.md"), "kein Text");
    const ProcessResult byFolder =
        RunProgram({"--own-texts", dir.File("texte"), "--degree", "5", "--seed", "8", "--stats"});
    std::vector<std::string> files;
    for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) files.push_back(dir.File("texte/") + n);
    std::vector<std::string> args{"--own-texts"};
    args.insert(args.end(), files.begin(), files.end());
    for (const char* a : {"--degree", "5", "--seed", "8", "--stats"}) args.push_back(a);
    const ProcessResult byFiles = RunProgram(args);
    EXPECT_EQ(byFolder.ExitCode, 0) << byFolder.Err;
    EXPECT_EQ(byFolder.Out, byFiles.Out);
    EXPECT_EQ(byFolder.Err, byFiles.Err);
    // Five texts, each named with its counters.
    std::istringstream lines(byFolder.Err);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "texts: own");
    for (const std::string& f : files) {
        ASSERT_TRUE(std::getline(lines, line));
        // rfind with position 0 looks at the start of the line only, so this is a test for a
        // prefix; the counters behind it are left open.
        EXPECT_EQ(line.rfind(f + ": passes ", 0), 0u) << line;
    }
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.rfind("CharCount: ", 0), 0u) << line;
}

// Rows with an empty err must run; the others must end with exit code 2, no text and exactly the
// one line given. Several accepted rows stand beside a refused one to mark the border, such as
// degree 2 and degree 3 over the same short file.
TEST(QuillorGenOwnTexts, TextsThatCannotServeAreRefusedBeforeAnyOutput)
{
    TempDir dir;
    Write(dir.File("poem.txt"), Form(Poem, "\n", false, false));
    // The arrow follows the five characters "zwei " in the second line, hence the place 2:6 in the
    // message.
    Write(dir.File("arrow.txt"), "eins\nzwei \xE2\x86\x92 drei\n");
    // The longest line has three characters and one word. Degree 2 and --words 1 still run over
    // it, while degree 3 and --words 2 are refused.
    Write(dir.File("short.txt"), "ab\nabc\n");
    Write(dir.File("empty.txt"), "");
    // Spaces and a tab count as no text, so this file gets the same message as the empty one.
    Write(dir.File("blank.txt"), "  \n\t\n");
    // The length of 10 keeps the three zero bytes, at the first of which a plain C string would
    // end. The literal is split because the E would otherwise be read as another hexadecimal digit
    // after \x7F.
    Write(dir.File("binary.txt"), std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10));
    // The first line is valid UTF-8 beyond ASCII, which settles the encoding of the file. The lone
    // 0xF6 in the second line, its fourth character, is then an error and is not taken for a
    // Windows-1252 letter.
    Write(dir.File("stray.txt"), "Gr\xC3\xBC\xC3\x9F" "e\nSch\xF6n\n");
    // One line of more than 200,000 characters, which has to be accepted even at degree 12.
    Write(dir.File("long.txt"), "kurz\n" + std::string(200000, 'a') + " Ende\n");
    std::filesystem::create_directory(dir / "none");
    // Opening a named pipe for reading normally waits for a writer, and none ever comes here. The
    // name ends in .txt, so only the kind of the file can be the reason for refusing it.
    ASSERT_EQ(::mkfifo(dir.File("fifo.txt").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"--own-texts", dir.File("poem.txt"), dir.File("arrow.txt")},
         dir.File("arrow.txt") + ":2:6: character U+2192 does not exist in Windows-1252; change it in the text"},
        {{"--own-texts", dir.File("short.txt"), "--degree", "2"}, ""},
        {{"--own-texts", dir.File("short.txt"), "--degree", "3"},
         dir.File("short.txt") + ": degree 3 needs a line of more than 3 characters, and the longest has 3"},
        {{"--own-texts", dir.File("empty.txt"), "--degree", "2"}, dir.File("empty.txt") + ": there is no text in it"},
        {{"--own-texts", dir.File("short.txt"), "--words", "1"}, ""},
        {{"--own-texts", dir.File("poem.txt"), "--words", "4"}, ""},
        {{"--own-texts", dir.File("poem.txt"), dir.File("short.txt"), "--words", "2"},
         dir.File("short.txt") + ": word degree 2 needs a line of more than 2 words, and the longest has 1"},
        {{"--own-texts", dir.File("blank.txt"), "--words", "1"}, dir.File("blank.txt") + ": there is no text in it"},
        {{"--own-texts", dir.File("blank.txt"), "--degree", "2"}, dir.File("blank.txt") + ": there is no text in it"},
        {{"--own-texts", dir.File("binary.txt")},
         dir.File("binary.txt") + ":1:1: control character U+007F, which no text holds (is it a text file?)"},
        {{"--own-texts", dir.File("stray.txt")},
         dir.File("stray.txt") + ":2:4: byte 0xF6 is not UTF-8, though the text is UTF-8 elsewhere; correct it in the text"},
        {{"--own-texts", dir.File("long.txt"), "--degree", "12"}, ""},
        {{"--own-texts", dir.File("missing.txt")}, dir.File("missing.txt") + ": No such file or directory"},
        {{"--own-texts", dir.File("none")}, dir.File("none") + ": a folder without *.txt files"},
        {{"--own-texts", dir.File("fifo.txt")}, dir.File("fifo.txt") + ": not a regular file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--seed", "1", "--length", "40"});
        const ProcessResult got = RunProgram(args);
        // For rows that must run only the exit code counts; what they write is compared in other
        // tests.
        if (c.err.empty()) {
            EXPECT_EQ(got.ExitCode, 0) << got.Err;
            continue;
        }
        EXPECT_EQ(got.ExitCode, 2) << c.err;
        EXPECT_EQ(got.Out, "");
        EXPECT_EQ(got.Err, "quillor-gen: " + c.err + "\n");
    }
}

// A *.txt link to nothing in a folder is refused, wherever the folder lists it.
TEST(QuillorGenOwnTexts, ALinkToNothingInAFolderIsRefusedEveryTime)
{
    // The broken link takes each of the four places from a to d in turn, and the folder is read
    // three times for each. A check that hung on the order in which the directory lists its
    // entries would fail in some of these runs.
    for (int at = 0; at < 4; ++at) {
        SCOPED_TRACE(at);
        TempDir dir;
        std::filesystem::create_directory(dir / "texte");
        for (int i = 0; i < 4; ++i) {
            const std::string name = dir.File("texte/" + std::string(1, static_cast<char>('a' + i)) + ".txt");
            if (i == at) std::filesystem::create_symlink(dir.File("gone.txt"), name);
            else Write(name, Form(Poem, "\n", false, false));
        }
        const std::string dangling = dir.File("texte/" + std::string(1, static_cast<char>('a' + at)) + ".txt");
        for (int again = 0; again < 3; ++again) {
            const ProcessResult got = RunProgram({"--own-texts", dir.File("texte"), "--seed", "1", "--length", "40"});
            EXPECT_EQ(got.ExitCode, 2);
            EXPECT_EQ(got.Out, "");
            EXPECT_EQ(got.Err, "quillor-gen: " + dangling + ": a link to a file that is not there\n");
        }
    }
}

// The files' sizes are added up before anything is read: a set past the limit
// is refused with one line, and the option moves the limit.
TEST(QuillorGenOwnTexts, TextsLargerInAllThanTheLimitAreRefusedBeforeAnyOutput)
{
    TempDir dir;
    std::string text;
    while (text.size() < 700000) text += Form(Poem, "\n", false, false);
    // Each file is a little over 700,000 bytes and so below 1 MiB (1,048,576 bytes) by itself.
    // Together they come to about 1.34 MiB, which the message rounds up to 2 MiB, so only adding
    // up the sizes leads to the refusal.
    Write(dir.File("a.txt"), text);
    Write(dir.File("b.txt"), text);
    const std::vector<std::string> both = {"--own-texts", dir.File("a.txt"), dir.File("b.txt"), "--seed", "1"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), both.begin(), both.end());
        return RunProgram(more);
    };
    const ProcessResult over = with({"--own-texts-limit", "1"});
    EXPECT_EQ(over.ExitCode, 2);
    EXPECT_EQ(over.Out, "");
    EXPECT_EQ(over.Err, "quillor-gen: own texts: 2 MiB in all, more than the limit of 1 MiB (--own-texts-limit raises it)\n");
    const ProcessResult within = with({"--own-texts-limit", "2"});
    EXPECT_EQ(within.ExitCode, 0) << within.Err;
    // Without the option the default limit applies. The text must be the same, since the limit
    // decides only whether a run takes place.
    EXPECT_EQ(within.Out, with({}).Out);

    // The default: 256 MiB, here in files that take no room on the disk.
    for (int i = 0; i < 5; ++i) {
        // Creates the file empty, because resize_file needs one that exists.
        std::ofstream(dir.File("big" + std::to_string(i) + ".txt"));
        // 60u << 20 is 60 MiB. Four such files would make 240 MiB and stay within the default; the
        // fifth brings the sum to 300 MiB.
        std::filesystem::resize_file(dir.File("big" + std::to_string(i) + ".txt"), 60u << 20);
    }
    const ProcessResult big = RunProgram({"--own-texts", dir.File("big0.txt"), dir.File("big1.txt"),
                                          dir.File("big2.txt"), dir.File("big3.txt"), dir.File("big4.txt")});
    EXPECT_EQ(big.ExitCode, 2);
    EXPECT_EQ(big.Err, "quillor-gen: own texts: 300 MiB in all, more than the limit of 256 MiB (--own-texts-limit raises it)\n");
}

// Ten thousand small texts are held without a file or a buffer of their own
// for each, and the run goes through them all.
TEST(QuillorGenOwnTexts, TenThousandTextsMakeARun)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "texte");
    for (int i = 0; i < 10000; ++i) {
        char name[32];
        // Padding to five digits makes the order of names the order of numbers: t00009 comes
        // before t00010, while t9 would come after t10.
        std::snprintf(name, sizeof name, "texte/t%05d.txt", i);
        Write(dir.File(name), "Zeile " + std::to_string(i) + " des Textes\n");
    }
    const ProcessResult got = RunProgram({"--own-texts", dir.File("texte"), "--degree", "4", "--length", "3000",
                                          "--seed", "5", "--stats"});
    EXPECT_EQ(got.ExitCode, 0) << got.Err.substr(0, 300);
    // The 3000 bytes include the line feed at the end. The texts are plain ASCII, so a character
    // is one byte in the UTF-8 output.
    EXPECT_EQ(got.Out.size(), 3000u);
    EXPECT_EQ(std::count(got.Err.begin(), got.Err.end(), '\n'), 10002) << "texts:, a line for each text, CharCount:";
}

}  // namespace
}  // namespace quillor::test
