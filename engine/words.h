// Word degrees: the approximations with words as their units. A word is a run
// of non-blank characters of a line, punctuation included; the text is its
// words joined by single blanks. Word degree 1 draws each word by its frequency
// in the texts; word degree n >= 2 is the book method with the last n - 1 words
// as the context.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "book.h"
#include "degrees.h"

namespace quillor {

using Words = std::vector<std::string>;

// The words of a line, in order; `out` is replaced.
void SplitWords(std::string_view line, Words& out);
// The next line of words as a search with contexts of m words reads it: lines
// from the reader until they hold m + 1 words or the text ends; `out` is
// replaced, and empty only at the text's end.
void ReadWordLine(BaseTextReader& reader, std::size_t m, Words& out, std::string& scratch);
std::size_t CountWords(std::string_view line);
std::string JoinWords(const Words& words, std::size_t from = 0, std::size_t count = std::string::npos);

// With case ignored only a to z are folded, as for characters.
bool SameWord(std::string_view a, std::string_view b, bool caseSensitive);

// Where the window's first occurrence of the context stands, when a word
// follows it; npos otherwise. An empty context occurs nowhere.
std::size_t MatchWords(const Words& window, const Words& context, bool caseSensitive);

// The texts of a Book as word numbers, and the index over them: for a number
// of words and a case mode, every position sorted by the words that begin
// there, then by position. Positions count words; a BookText of this book
// describes a text's lines with words in it, in words.
class WordBook {
public:
    static constexpr std::uint32_t NoWord = 0xFFFFFFFFu;

    WordBook();
    ~WordBook();
    WordBook(const WordBook&) = delete;
    WordBook& operator=(const WordBook&) = delete;

    // Takes the lines of book's texts; turn, when given, is called now and then.
    void Build(const Book& book, const std::function<void()>& turn = {});
    void Clear();
    bool Built() const { return built_; }

    int TextCount() const { return static_cast<int>(texts_.size()); }
    const BookText& Text(int i) const { return texts_[i - 1]; }
    // Text i's lines as a search with contexts of m words reads them: each the
    // fewest lines, from where the last one ended, that hold m + 1 words (or the
    // rest of the text), so that a context running into a short line can still
    // be followed. Raw is the last line read for one.
    const BookText& Lines(std::uint32_t m, int i)
    {
        if (m < lines_.size() && !lines_[m].empty()) return lines_[m][static_cast<std::size_t>(i - 1)];
        return MakeLines(m, i);
    }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(ids_.size()); }
    // The word at a position, as read.
    const std::string& WordAt(std::uint32_t position) const { return words_[ids_[position]]; }
    // The word numbers as the search compares them: folded ones when case is ignored.
    // The folded ones are made when first asked for: a run that tells case apart never needs them.
    const std::vector<std::uint32_t>& Stream(bool caseSensitive) const
    {
        if (caseSensitive) return ids_;
        if (folded_.size() != ids_.size()) Fold();
        return folded_;
    }
    // The context as numbers of one case mode; NoWord for a word the texts lack.
    void Key(const Words& context, bool caseSensitive, std::vector<std::uint32_t>& key) const;

    // Where one context occurs, for one search in one case mode.
    class Finder {
    public:
        static constexpr std::uint32_t None = 0xFFFFFFFFu;
        void Reset(WordBook& book, const Words& context, bool caseSensitive);
        // The same with the context's numbers in that case mode, as Key gives them.
        void Reset(WordBook& book, const std::vector<std::uint32_t>& key, bool caseSensitive);
        // The first occurrence at or after x that ends by limit; None when there is none.
        std::uint32_t Next(std::uint32_t x, std::uint32_t limit);
        const std::vector<std::uint32_t>& Key() const { return key_; }

    private:
        WordBook* book_ = nullptr;
        const std::uint32_t* stream_ = nullptr;
        std::vector<std::uint32_t> key_;
        bool caseSensitive_ = true;
        bool known_ = true;  // every word of the context occurs somewhere
        bool looked_ = false;
        const std::uint32_t* first_ = nullptr;
        const std::uint32_t* end_ = nullptr;
    };

    void Prepare(std::uint32_t m, bool caseSensitive, const std::function<void()>& turn = {})
    {
        Table(m, caseSensitive, turn);
    }
    bool HasTable(std::uint32_t m, bool caseSensitive) const;
    std::size_t Bytes() const;

private:
    class Positions;
    const BookText& MakeLines(std::uint32_t m, int i);
    const Positions& Table(std::uint32_t m, bool caseSensitive, const std::function<void()>& turn = {});

    bool built_ = false;
    std::vector<std::string> words_;  // by number, as read
    // Looked up by a view into the text: a word already numbered makes no string.
    // Not noexcept, so that the map keeps each word's hash, as it does for
    // std::hash<std::string>, instead of hashing every word it passes again.
    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
    };
    using Numbers = std::unordered_map<std::string, std::uint32_t, WordHash, std::equal_to<>>;
    Numbers number_;
    Numbers foldedNumber_;
    std::vector<std::uint32_t> ids_;
    void Fold() const;
    std::vector<std::uint32_t> foldOf_;  // by word number: its folded number
    mutable std::vector<std::uint32_t> folded_;
    std::vector<BookText> texts_;
    std::vector<std::vector<BookText>> lines_;  // by m: the texts' lines for contexts of m words

    struct Entry {
        std::uint32_t m;
        bool caseSensitive;
        std::unique_ptr<Positions> table;
    };
    std::list<Entry> tables_;  // most recently used first
};

}  // namespace quillor

namespace quillor {

// What a run of a word degree keeps besides the engine's own state.
struct WordRunState {
    Words context;  // the last n - 1 words (word degree 1: the last word), as read
    WordBook book;  // the engine's Book in words, built when first needed
    TextNumber drawnText;  // word degree 1: where the last word was drawn
};

}  // namespace quillor
