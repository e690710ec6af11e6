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
    void OpenAtRandomLine();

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
    // Every text at its first line.
    void Rewind() { line_.assign(e_.texts_.size(), 0); }

private:
    void WrapAtEnd();

    Engine& e_;
    WordBook::Finder finder_;
    std::vector<std::uint32_t> window_;  // a window's positions in the word book
    std::vector<std::uint32_t> key_;
    std::vector<std::uint32_t> line_;  // where each reader would stand: lines read since its rewind
};

}  // namespace quillor
