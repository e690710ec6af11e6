// The contexts of one degree as the check sees them: each with what the search
// windows show behind it, in a table built for half a million of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SearchWindows.h"

namespace quillor::textcheck {

// The engine drops an "@", its own sign for "nothing found", and searches again.
constexpr char Dropped = '@';

// A context of up to 11 bytes, its first byte lowest: the next context is one
// shift and one byte away.
using Key = unsigned __int128;

inline Key KeyOf(std::string_view context)
{
    Key key = 0;
    for (std::size_t i = context.size(); i-- > 0;) key = (key << 8) | static_cast<unsigned char>(context[i]);
    return key;
}

constexpr int NoText = -1;
constexpr int Mixed = -2;

// A context of the degree at hand and what the windows show behind it.
struct Node {
    std::string whole;    // successors in the windows of whole passes
    std::string partial;  // successors seen only before every text was rewound
    std::uint32_t stamp = 0;   // last window it occurred in: only the first occurrence counts
    std::uint32_t window = 0;  // where it was first seen
    std::uint32_t pos = 0;
    bool produced = false;
    char walk = 0;  // circle search: 0 not yet, 1 on the path being followed, 2 done
    // The text whose windows hold it with a successor: NoText before it is seen
    // so, Mixed when several do (or a window joining two texts).
    int home = NoText;
    // The trap search: the last window that saw it, and its hits in the windows
    // of its text's lines, as a range of that search's list.
    std::uint32_t trapStamp = 0;
    std::uint32_t placesBegin = 0, placesEnd = 0;
};

// The contexts of one degree, numbered in the order they were first seen. An
// open-addressing table: the shipped texts hold half a million contexts at the
// top degrees, and every one is looked up once per window it occurs in.
class Graph {
public:
    static constexpr std::uint32_t None = UINT32_MAX;

    explicit Graph(std::size_t n) : n_(n), slots_(1u << 16, None) {}

    std::uint32_t Find(Key key) const
    {
        for (std::size_t s = Slot(key);; s = (s + 1) & (slots_.size() - 1)) {
            if (slots_[s] == None || keys_[slots_[s]] == key) return slots_[s];
        }
    }

    std::uint32_t FindOrAdd(Key key, bool& added)
    {
        std::size_t s = Slot(key);
        for (; slots_[s] != None; s = (s + 1) & (slots_.size() - 1))
            if (keys_[slots_[s]] == key) {
                added = false;
                return slots_[s];
            }
        added = true;
        const auto id = static_cast<std::uint32_t>(keys_.size());
        keys_.push_back(key);
        nodes.emplace_back();
        slots_[s] = id;
        if (2 * keys_.size() > slots_.size()) Grow();
        return id;
    }

    // The context that follows `id` when `successor` comes behind it.
    std::uint32_t Next(std::uint32_t id, char successor) const
    {
        return Find((keys_[id] >> 8) | (static_cast<Key>(static_cast<unsigned char>(successor)) << (8 * (n_ - 1))));
    }

    std::vector<Node> nodes;

private:
    std::size_t Slot(Key key) const
    {
        std::uint64_t h = static_cast<std::uint64_t>(key) ^ (static_cast<std::uint64_t>(key >> 64) * 0x9E3779B97F4A7C15u);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9u;
        h ^= h >> 29;
        return static_cast<std::size_t>(h) & (slots_.size() - 1);
    }

    void Grow()
    {
        slots_.assign(slots_.size() * 2, None);
        for (std::uint32_t id = 0; id < keys_.size(); ++id) {
            std::size_t s = Slot(keys_[id]);
            while (slots_[s] != None) s = (s + 1) & (slots_.size() - 1);
            slots_[s] = id;
        }
    }

    std::size_t n_;
    std::vector<Key> keys_;
    std::vector<std::uint32_t> slots_;
};

// The one text a window is made of: Mixed when it joins two. A window with an
// empty buffer belongs to the text of its look-ahead.
inline int HomeText(const SearchWindow& window)
{
    if (window.line < 0) return window.aheadText;
    return window.aheadLine < 0 || window.aheadText == window.text ? window.text : Mixed;
}

}  // namespace quillor::textcheck
