// The texts of the runs: which ones (shipped or own), opening and verifying them
// at a run's start, the search that reads them, and the rotation among them.
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine.h"
#include "search.h"
#include "wordsearch.h"

namespace quillor {

// An own text, converted and held in memory, in the book the index searches:
// its lines are there once, and the readers read them from there as they read
// a base text from its file, so the search, its index and the dead-end check
// read shipped and own texts alike. No descriptor and no buffer for each, so
// that thousands of texts cost little beyond their bytes.
struct Engine::OwnTextFile {
    std::uint64_t Identity = 0;  // tells this text from every other the engine held
    OwnTextMeasure Measure;
};

Engine::Engine(Host& host)
    : host_(host),
      lineSearch_(std::make_unique<LineSearch>(*this)),
      indexSearch_(std::make_unique<IndexSearch>(*this)),
      search_(lineSearch_.get()),
      wordLineSearch_(std::make_unique<WordLineSearch>(*this)),
      wordIndexSearch_(std::make_unique<WordIndexSearch>(*this))
{
    UseShippedTexts();
}

Engine::~Engine() { CloseOwnTexts(); }

void Engine::CloseOwnTexts()
{
    for (BaseTextReader& reader : baseFiles_) reader.Close();  // they read the texts' bytes
    ownTexts_.clear();
}

void Engine::SetTextCount(std::size_t count)
{
    baseFiles_ = std::vector<BaseTextReader>(count);
    // A text that does not answer (a stalled mount) leaves the window its events
    // meanwhile, so that Stop and close still work; closing, or a new run, gives
    // the read up.
    for (BaseTextReader& reader : baseFiles_)
        reader.SetPatience([this] {
            Turn();
            return RunGoesOn();
        });
    texts_.clear();
    for (std::size_t i = 1; i <= count; ++i) texts_.push_back(TextNumber(static_cast<int>(i)));
    passes_.assign(count, 0);
    hits_.assign(count, 0);
    wrapped_.assign(count, 0);
    wrappedCount_ = 0;
    origins_.clear();  // they name texts no longer in use
    curText_ = TextNumber(1);
    prevText_ = TextNumber();
}

void Engine::UseShippedTexts()
{
    CloseOwnTexts();
    textNames_.clear();
    for (const BaseTextInfo& info : BaseTexts) textNames_.push_back(info.FileName);
    SetTextCount(BaseTexts.size());
}

bool Engine::UseOwnTexts(std::vector<OwnText> texts, std::string& error)
{
    if (texts.empty()) {
        UseShippedTexts();
        return true;
    }
    // The index counts its positions in 32 bits.
    std::uint64_t total = 0;
    for (const OwnText& text : texts) total += text.Bytes.size();
    if (total >= OwnTextsMaxTotal) {
        error = "own texts: " + std::to_string(total >> 20) + " MiB in all, more than the " +
                std::to_string(OwnTextsMaxTotal >> 20) + " MiB the engine can hold";
        return false;
    }
    static std::uint64_t held = 0;
    UseShippedTexts();
    textNames_.clear();
    std::vector<Book::HeldText> lines;
    for (const OwnText& text : texts) {
        textNames_.push_back(text.Name);
        lines.push_back({text.Bytes, &text.LineLengths});
    }
    Book book;
    // The book holds them now: each text's bytes go as soon as they are taken.
    book.TakeHeldTexts(lines, [&texts](std::size_t i) { std::string().swap(texts[i].Bytes); });
    for (const OwnText& text : texts) ownTexts_.push_back({++held, text.Measure});
    TakeTexts(std::move(book));
    SetTextCount(ownTexts_.size());
#if defined(__GLIBC__)
    // What the texts' reading left in the heap goes back to the system before
    // the index wants its memory.
    ::malloc_trim(0);
#endif
    return true;
}

std::vector<OwnText> Engine::HeldOwnTexts() const
{
    std::vector<OwnText> texts;
    for (std::size_t i = 0; i < ownTexts_.size(); ++i) {
        OwnText text{textNames_[i], {}, {}, ownTexts_[i].Measure};
        BaseTextReader reader;
        OpenText(reader, TextNumber(static_cast<int>(i) + 1));
        for (std::string line; !reader.AtEnd();) {
            reader.ReadLine(line);
            text.Bytes += line;
            text.Bytes += "\r\n";
            text.LineLengths.push_back(static_cast<std::uint32_t>(line.size()));
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

std::optional<TextNumber> Engine::TooSmallFor(int order) const
{
    for (std::size_t i = 0; i < ownTexts_.size(); ++i)
        if (OwnTextTooSmall(ownTexts_[i].Measure, order)) return texts_[i];
    return std::nullopt;
}

// An own text is read from memory, a shipped one from its file.
// A shipped text has its line count, and a line comes back in pieces of at most
// MaxLineLength: a file longer than that can be is changed, and is read no
// further (else a huge file in a text's place would be read whole into memory).
bool Engine::OpenText(BaseTextReader& reader, TextNumber text) const
{
    if (OwnTextsInUse()) {
        const BookText& t = book_.Text(text.Number());
        reader.OpenLines({book_.Stream().data(), t.Start.data(), t.Length.data(), t.Raw.data(), t.Lines(), t.RawCount},
                         ownTexts_[text.Index()].Identity);
        return true;
    }
    const std::string name = BaseTextOf(text).FileName;
    if (!reader.Open(textFolder_.empty() ? name : textFolder_ + "/" + name)) return false;
    reader.LimitTo(LongestShippedText(text));
    return true;
}

int Engine::OpeningSkipRange() const
{
    if (!OwnTextsInUse()) return BaseTextOf(curText_).LineCount - 21;
    return static_cast<int>(book_.Text(curText_.Number()).LastLineLongerThan(order_));
}

// As designed, a changed text closes every text read so far, itself included:
// the error box waits for the user, and our read locks must not keep a
// reinstall from replacing the texts meanwhile. A missing text has nothing to
// close, and the texts before it, found intact, stay open until the process
// ends when the box is closed.
Installation Engine::OpenBaseTexts()
{
    incoming_.Clear();
    for (TextNumber text : texts_) {
        // The index and the circle check need the texts in memory: they are taken
        // while they are verified (own texts are there already).
        const Installation found = VerifyText(Reader(text), text, OwnTextsInUse() ? nullptr : &incoming_);
        // A read given up as the run ends is no fault of the texts: the run ends.
        if (Reader(text).GaveUp() && !RunGoesOn()) return Installation::Intact;
        if (found == Installation::TextsChanged) {
            for (TextNumber read : texts_) {
                Reader(read).Close();
                if (read == text) break;
            }
        }
        if (found != Installation::Intact) return found;
        passes_[text.Index()] = 0;
        hits_[text.Index()] = 0;
    }
    // The run's search, chosen here once.
    if (lineSearchChosen_) {
        TakeIncomingBook();
        search_ = lineSearch_.get();
    } else {
        UseIncomingBook();
    }
    return Installation::Intact;
}

Installation Engine::VerifyText(BaseTextReader& reader, TextNumber text, Book* into) const
{
    if (!OpenText(reader, text)) return Installation::TextsNotFound;
    // A shipped text is taken in only once it has passed, so that a changed one
    // costs no memory; own texts have no checksum to meet.
    if (!OwnTextsInUse() && (TextChecksum(reader) != BaseTextOf(text).Checksum || reader.TooLong()))
        return Installation::TextsChanged;
    if (into) {
        into->BeginText(text.Number());
        Book::Collector collect(*into, text.Number());
        TextChecksum(reader, &collect);
    }
    reader.Rewind();
    return Installation::Intact;
}

// Read apart from a run's readers, so that a run held in a pause goes on as it
// was. Outside a run the texts replace those of the index when they differ, and
// the tables built here serve the next runs.
Installation Engine::MeasureInformation(bool caseSensitive, std::vector<EntropyRow>& rows)
{
    Book read;
    for (TextNumber text : texts_) {
        BaseTextReader reader;
        if (const Installation found = VerifyText(reader, text, &read); found != Installation::Intact) return found;
    }
    Book* book = &read;
    if (runState_ == rsReady) {
        if (!book_.SameTexts(read)) TakeTexts(std::move(read));
        book = &book_;
    }
    rows = MeasureEntropy(*book, caseSensitive);
    return Installation::Intact;
}

std::string Engine::ReadTextLine(TextNumber text, std::uint32_t line) const
{
    BaseTextReader reader;
    std::string s;
    if (text.Number() < 1 || text.Index() >= texts_.size() || !OpenText(reader, text)) return s;
    while (reader.LineNumber() < line && !reader.AtEnd()) reader.ReadLine(s);
    if (reader.LineNumber() != line) s.clear();
    return s;
}

void Engine::LoadBook()
{
    incoming_.Clear();
    if (!OwnTextsInUse()) {  // own texts are in the book already
        for (TextNumber text : texts_) {
            incoming_.BeginText(text.Number());
            Book::Collector collect(incoming_, text.Number());
            TextChecksum(Reader(text), &collect);
            Reader(text).Rewind();
        }
    }
    UseIncomingBook();
}

// The index built for earlier runs stays as long as the texts read the same.
// Own texts are in the book from the moment they are chosen.
void Engine::TakeIncomingBook()
{
    if (!OwnTextsInUse() && !book_.SameTexts(incoming_)) TakeTexts(std::move(incoming_));
    incoming_ = Book();
}

void Engine::TakeTexts(Book&& texts)
{
    book_.TakeTexts(std::move(texts));
    words_.book.Clear();
    ForgetLineStarts();
}

void Engine::UseIncomingBook()
{
    TakeIncomingBook();
    indexSearch_->Rewind();
    wordIndexSearch_->Rewind();
    search_ = indexSearch_.get();
}

void Engine::CloseBaseTexts()
{
    book_.KeepTableBudget();  // what large own texts needed for the run is not kept after it
    search_ = lineSearch_.get();
    for (TextNumber text : texts_) {
        Reader(text).Close();
        passes_[text.Index()] = 0;
        hits_[text.Index()] = 0;
    }
}

// With three texts or more the next one differs from the current and the one
// before; two texts simply alternate (still drawn, as the draws are part of the
// method), and a single text follows itself without a draw.
void Engine::NextBaseText()
{
    const std::size_t count = texts_.size();
    const TextNumber cur = curText_;
    TextNumber next = cur;
    if (count >= 2) {
        // Drawn in locals: this runs at every text end.
        Random rng = rng_;
        const std::size_t prev = prevText_.Index();
        do {
            next = TextNumber(rng.Uniform(1, static_cast<int>(count)));
        } while (!MayFollow(count, prev, cur.Index(), next.Index()));
        rng_ = rng;
    }
    prevText_ = cur;
    curText_ = next;
}

void Engine::StartRound()
{
    ++round_;
    wrappedCount_ = 0;
}

void Engine::WrapAtEnd()
{
    if (!Reader(curText_).AtEnd()) return;
    ++passes_[curText_.Index()];
    MarkWrapped(curText_);
    host_.ShowPass(passes_, curText_.Index());
    Reader(curText_).Rewind();
    NextBaseText();
    if (SearchOpensAtRandomLine()) Reader(curText_).Rewind();
}

}  // namespace quillor
