// The two ways a run of a word degree searches the texts, as the characters'
// searches do (search.h), with words as the units: line by line through the
// readers, the reference, or through the word index over the texts in memory.
// The run takes the one that matches the characters' search chosen at its start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deadend.h"
#include "engine.h"
#include "window.h"

namespace quillor {

class Engine::WordSearch {
public:
    virtual ~WordSearch() = default;
    virtual std::optional<std::string> Find(const Words& context) = 0;
    // The dead-end check's questions, over whole passes through the texts.
    virtual bool AnyLine() = 0;
    virtual bool ContextOccurs(const Words& context, bool caseSensitive, const RotationReach& reach) = 0;
};

class Engine::WordLineSearch final : public WordSearch {
public:
    explicit WordLineSearch(Engine& engine) : e_(engine) {}
    std::optional<std::string> Find(const Words& context) override;
    bool AnyLine() override;
    bool ContextOccurs(const Words& context, bool caseSensitive, const RotationReach& reach) override;

private:
    void OpenAtRandomLine(std::size_t m);

    Engine& e_;
    Words buffer_;
    Words lookAhead_;
    std::string line_;
    WholePassWindows wholePasses_;
};

class Engine::WordIndexSearch final : public WordSearch {
public:
    explicit WordIndexSearch(Engine& engine) : e_(engine) {}
    std::optional<std::string> Find(const Words& context) override;
    bool AnyLine() override;
    bool ContextOccurs(const Words& context, bool caseSensitive, const RotationReach& reach) override;
    // Every text at its first line; the texts may be others than before.
    void Rewind()
    {
        line_.assign(e_.texts_.size(), 0);
        keys_[0].valid = keys_[1].valid = false;
    }

private:
    void WrapAtEnd();
    // The context's numbers in a case mode. The next search's context is mostly
    // this one moved on by the word found, whose numbers are known from where it
    // stood, so they are kept for it instead of being looked up again.
    const std::vector<std::uint32_t>& Key(const Words& context, bool caseSensitive);
    void KeepKeysFor(const Words& context, std::uint32_t found);

    struct KeyCache {
        Words context;
        std::vector<std::uint32_t> key;
        bool valid = false;
    };
    KeyCache keys_[2];  // by case mode

    Engine& e_;
    WordBook::Finder finder_;
    std::vector<std::uint32_t> window_;  // a window's positions in the word book
    std::vector<std::uint32_t> line_;  // where each reader would stand: lines read since its rewind
};

}  // namespace quillor
