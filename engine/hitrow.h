// The row of hits the circle check keeps: each hit's context, at most once in
// the row, found again by its hash in a flat table, so a hit costs no
// allocation however long the row grows. Beside it, what the check found out
// about contexts it asked before.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "degrees.h"

namespace quillor {

// A context as two words: its bytes, zeros behind them and its length in the
// last byte, so that it is hashed and compared without a loop over its bytes.
struct ContextKey {
    static constexpr std::size_t MaxSize = 15;
    static_assert(MaxDegree - 1 <= MaxSize, "a character context fits");

    alignas(8) std::array<char, MaxSize + 1> bytes{};

    ContextKey() = default;
    explicit ContextKey(std::string_view context)
    {
        const std::size_t size = std::min(context.size(), MaxSize);
        const char* c = context.data();
        // Two loads that may overlap cover 4 to 15 bytes; the overlap holds the same bytes twice.
        std::uint64_t w[2] = {0, 0};
        if (size >= 8) {
            std::memcpy(&w[0], c, 8);
            if (size > 8) {
                std::memcpy(&w[1], c + size - 8, 8);
                w[1] >>= 8 * (16 - size);
            }
        } else if (size >= 4) {
            std::uint32_t low, high;
            std::memcpy(&low, c, 4);
            std::memcpy(&high, c + size - 4, 4);
            w[0] = low | std::uint64_t{high} << (8 * (size - 4));
        } else {
            for (std::size_t i = 0; i < size; ++i) w[0] |= std::uint64_t{static_cast<unsigned char>(c[i])} << (8 * i);
        }
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(bytes.data(), w, sizeof w);
        } else {
            std::copy_n(c, size, bytes.begin());
        }
        bytes[MaxSize] = static_cast<char>(size);
    }
    std::string_view View() const { return {bytes.data(), static_cast<unsigned char>(bytes[MaxSize])}; }
    std::uint64_t Hash() const
    {
        std::uint64_t w[2];
        std::memcpy(w, bytes.data(), sizeof w);
        // Every byte reaches the low bits, which pick the slot.
        std::uint64_t h = w[0] * 0x9E3779B97F4A7C15ull ^ w[1] * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        return h ^ (h >> 33);
    }
    bool operator==(const ContextKey& other) const { return std::memcmp(bytes.data(), other.bytes.data(), sizeof bytes) == 0; }
};

class HitRow {
public:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    struct Hit {
        ContextKey key;
        bool forced = false;  // known to be
        std::string_view Context() const { return key.View(); }
    };

    HitRow() { Clear(); }

    void Clear()
    {
        hits_.clear();
        head_ = 0;
        base_ = 0;
        Rebuild(MinSlots);
    }
    std::size_t Size() const { return hits_.size() - head_; }
    Hit& operator[](std::size_t k) { return hits_[head_ + k]; }  // from the row's start

    // Where the context stands in the row, None when it is not there. The next
    // Push, with only DropFront between, puts this context at the row's end.
    std::size_t Find(std::string_view context)
    {
        // Kept at most half full, left-over slots counted.
        if (2 * (used_ + 1) > slots_.size()) Rebuild(std::bit_ceil(std::max(MinSlots, 4 * (Size() + 1))));
        key_ = ContextKey(context);
        hash_ = key_.Hash();
        slot_ = &SlotOf(key_, hash_);
        return slot_->at > base_ ? slot_->at - 1 - base_ : None;
    }
    // Drops the first k hits; their slots are left over, to be taken again.
    void DropFront(std::size_t k)
    {
        head_ += k;
        base_ += k;
        // The dropped ones go once they are most of what is held.
        if (head_ >= 1024 && 2 * head_ >= hits_.size()) {
            hits_.erase(hits_.begin(), hits_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
    }
    // The context Find was last asked for, which is no longer in the row.
    void Push()
    {
        if (slot_->at == 0) ++used_;
        *slot_ = {hash_, base_ + Size() + 1};
        hits_.push_back({key_, false});
    }

private:
    static constexpr std::size_t MinSlots = 1024;
    // `at` counts from the row's first hit ever, plus one; 0 is an empty slot,
    // and one at or below base_ is left over from a dropped hit.
    struct Slot {
        std::uint64_t hash;
        std::size_t at;
    };

    // The context's slot, or the one where it would go: the first left over on
    // its way, else the empty one that ends it.
    Slot& SlotOf(const ContextKey& key, std::uint64_t hash)
    {
        const std::size_t mask = slots_.size() - 1;
        Slot* left = nullptr;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.at == 0) return left ? *left : slot;
            if (slot.at <= base_) {
                if (!left) left = &slot;
            } else if (slot.hash == hash && (*this)[slot.at - 1 - base_].key == key) {
                return slot;
            }
        }
    }

    void Rebuild(std::size_t size)
    {
        slots_.assign(size, {0, 0});
        used_ = 0;
        for (std::size_t d = 0; d < Size(); ++d) {
            const ContextKey& key = (*this)[d].key;
            const std::uint64_t hash = key.Hash();
            SlotOf(key, hash) = {hash, base_ + d + 1};
            ++used_;
        }
    }

    std::vector<Hit> hits_;  // the row from head_ on
    std::size_t head_ = 0;
    std::size_t base_ = 0;  // hits dropped from the front since the row was cleared
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    ContextKey key_;  // of the last Find
    std::uint64_t hash_ = 0;
    Slot* slot_ = nullptr;
};

// Whether a context's hit is forced, as far as asked: the answer depends only
// on the context and the texts searched, so it is kept until they change.
// Bounded: once it holds MaxAnswers, it starts afresh.
class ForcedAnswers {
public:
    static constexpr std::size_t MaxAnswers = std::size_t{1} << 15;
    enum Answer : std::uint8_t { Unknown, Forced, Free };

    ForcedAnswers() { Clear(); }
    void Clear()
    {
        slots_.assign(MinSlots, Slot{});
        used_ = 0;
    }
    Answer Find(std::string_view context)
    {
        const ContextKey key(context);
        return SlotOf(key, key.Hash()).answer;
    }
    void Keep(std::string_view context, bool forced)
    {
        if (used_ >= MaxAnswers) Clear();
        if (2 * (used_ + 1) > slots_.size()) Grow();
        const ContextKey key(context);
        Slot& slot = SlotOf(key, key.Hash());
        if (slot.answer == Unknown) {
            ++used_;
            slot.key = key;
        }
        slot.answer = forced ? Forced : Free;
    }

private:
    static constexpr std::size_t MinSlots = 1024;
    struct Slot {
        ContextKey key;
        Answer answer = Unknown;  // Unknown: an empty slot
    };

    // The key's slot, or the empty one where it would go.
    Slot& SlotOf(const ContextKey& key, std::uint64_t hash)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.answer == Unknown || slot.key == key) return slot;
        }
    }
    void Grow()
    {
        std::vector<Slot> old(2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.answer != Unknown) SlotOf(slot.key, slot.key.Hash()) = slot;
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace quillor
