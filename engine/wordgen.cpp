// The generator of the word degrees: the opening, then one word per step, each
// joined to the text by a blank. The length counts characters, and a text ends
// with the last whole word that fits.
#include "engine.h"
#include "letters.h"
#include "search.h"

namespace quillor {

namespace {

bool EndsWithPeriod(const std::string& word) { return !word.empty() && word.back() == '.'; }

}  // namespace

// With the period switch a word that does not end in "." fits only with room
// for the period that may have to follow it.
bool Engine::WordFits(const std::string& word, long long length)
{
    const long long blank = length > 0 ? 1 : 0;
    const long long period = EndWithPoint() && !EndsWithPeriod(word) ? 1 : 0;
    return length + blank + static_cast<long long>(word.size()) + period <= MaxLength();
}

Installation Engine::GenerateFromWords()
{
    if (const Installation found = OpenBaseTexts(); found != Installation::Intact) return found;
    if (!RunGoesOn()) {  // closed while a text did not answer
        CloseBaseTexts();
        return Installation::Intact;
    }
    const int n = WordDegreeOf(order_);
    curText_ = TextNumber(rng_.Uniform(1, static_cast<int>(texts_.size())));
    prevText_ = TextNumber();
    charCount_ = 0;
    Words& context = words_.context;
    context.clear();
    context_.clear();

    Words opening;
    if (n == 1) {
        // The draw needs every word; the line search has none in memory.
        if (search_ != indexSearch_.get()) LoadBook();
    } else {
        opening = PickWordSeed(n);
        // Only texts without any line of words give less; nothing can follow then.
        if (opening.size() < static_cast<std::size_t>(n - 1)) deadEnd_ = true;
    }

    // What fits of the opening is written at once, its first letter capitalised
    // in the shown copy only.
    bool atLength = false;
    std::string shown;
    for (const std::string& word : opening) {
        if (!WordFits(word, static_cast<long long>(shown.size()))) {
            atLength = true;
            break;
        }
        if (!shown.empty()) shown += ' ';
        shown += word;
        context.push_back(word);
    }
    charCount_ = static_cast<int>(shown.size());
    context_ = JoinWords(context);
    if (!shown.empty()) {
        shown[0] = UpperAscii(shown[0]);
        host_.InsertText(shown);
    }
    host_.ShowProgress(charCount_, context_);

    const auto roomForAWord = [this] { return MaxLength() - static_cast<long long>(charCount_) - (charCount_ > 0) >= 1; };
    while (!atLength && !deadEnd_ && (runState_ == rsRunning || runState_ == rsPaused)) {
        if (!roomForAWord()) {
            atLength = true;
            break;
        }
        CheckPause();
        if (runState_ != rsRunning) continue;
        const std::optional<std::string> found = n == 1 ? DrawWord() : FindNextWord(context);
        // As for characters: an "@" in a shipped text is dropped.
        if (!found || (*found == "@" && !OwnTextsInUse())) continue;
        const std::string& word = *found;
        if (!WordFits(word, charCount_)) {
            // Not written, so its text supplied nothing.
            const std::size_t text = (n == 1 ? words_.drawnText : curText_).Index();
            --hits_[text];
            host_.ShowHit(hits_, text);
            atLength = true;
            break;
        }
        if (n == 1) context.clear();
        if (!context.empty() && context.size() == static_cast<std::size_t>(n - 1)) context.erase(context.begin());
        context.push_back(word);
        context_ = JoinWords(context);
        std::string piece = charCount_ > 0 ? " " + word : word;
        if (charCount_ == 0) piece[0] = UpperAscii(piece[0]);
        charCount_ += static_cast<int>(piece.size());
        host_.ShowProgress(charCount_, context_);
        host_.InsertText(piece);
    }

    // With the period switch the text ends after a word ending in ".": the last
    // one gets it when it lacks it (its room was kept for it).
    if (atLength && EndWithPoint() && !context.empty() && !EndsWithPeriod(context.back()) &&
        static_cast<long long>(charCount_) + 1 <= MaxLength()) {
        context.back() += '.';
        context_ = JoinWords(context);
        ++charCount_;
        host_.ShowProgress(charCount_, context_);
        host_.InsertText(".");
    }
    CloseBaseTexts();
    return Installation::Intact;
}

Words Engine::PickWordSeed(int wordDegree)
{
    Words words;
    SplitWords(PickSeedLine(WordSkipRange(wordDegree),
                            [wordDegree](const std::string& l) {
                                return CountWords(l) > static_cast<std::size_t>(wordDegree);
                            }),
               words);
    if (words.size() > static_cast<std::size_t>(wordDegree - 1)) words.resize(static_cast<std::size_t>(wordDegree - 1));
    return words;
}

// The shipped texts skip as for characters; an own text up to its last line of
// more than n words, so that one always follows.
int Engine::WordSkipRange(int wordDegree)
{
    if (!OwnTextsInUse()) return OpeningSkipRange();
    BaseTextReader& reader = Reader(curText_);
    reader.Rewind();
    int last = 0;
    std::string line;
    for (int i = 0; !reader.AtEnd(); ++i) {
        reader.ReadLine(line);
        if (CountWords(line) > static_cast<std::size_t>(wordDegree)) last = i;
    }
    reader.Rewind();
    return last;
}

// Word degree 1: one draw among all the words of the texts, so each word comes
// by its frequency; the text it stands in gets the hit.
std::optional<std::string> Engine::DrawWord()
{
    WordBook& book = WordIndex();
    if (book.Size() == 0) {
        deadEnd_ = true;
        return std::nullopt;
    }
    const std::uint32_t at = rng_.IntBelow(book.Size());
    for (int i = 1; i <= book.TextCount(); ++i) {
        if (at >= book.Text(i).End) continue;
        words_.drawnText = TextNumber(i);
        ++hits_[words_.drawnText.Index()];
        break;
    }
    host_.ShowHits(hits_);
    return book.WordAt(at);
}

}  // namespace quillor
