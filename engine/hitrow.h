// The row of hits the circle check keeps: each hit's context, at most once in
// the row, found again by its hash in a flat table, so a hit costs no
// allocation however long the row grows.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "degrees.h"

namespace quillor {

class HitRow {
public:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    // A character context has at most MaxDegree - 1 bytes.
    static constexpr std::size_t MaxContext = MaxDegree;
    struct Hit {
        std::array<char, MaxContext> bytes{};
        std::uint8_t size = 0;
        bool forced = false;  // known to be
        std::string_view Context() const { return {bytes.data(), size}; }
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
        hash_ = HashOf(context);
        slot_ = &SlotOf(context, hash_);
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
    void Push(std::string_view context)
    {
        if (slot_->at == 0) ++used_;
        *slot_ = {hash_, base_ + Size() + 1};
        Hit& hit = hits_.emplace_back();
        hit.size = static_cast<std::uint8_t>(std::min(context.size(), MaxContext));
        std::copy_n(context.begin(), hit.size, hit.bytes.begin());
    }

private:
    static constexpr std::size_t MinSlots = 1024;
    // `at` counts from the row's first hit ever, plus one; 0 is an empty slot,
    // and one at or below base_ is left over from a dropped hit.
    struct Slot {
        std::uint64_t hash;
        std::size_t at;
    };

    // FNV-1a: a context is a dozen bytes at most.
    static std::uint64_t HashOf(std::string_view context)
    {
        std::uint64_t h = 0xCBF29CE484222325ull;
        for (const char c : context) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        return h;
    }

    // The context's slot, or the one where it would go: the first left over on
    // its way, else the empty one that ends it.
    Slot& SlotOf(std::string_view context, std::uint64_t hash)
    {
        const std::size_t mask = slots_.size() - 1;
        Slot* left = nullptr;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.at == 0) return left ? *left : slot;
            if (slot.at <= base_) {
                if (!left) left = &slot;
            } else if (slot.hash == hash && (*this)[slot.at - 1 - base_].Context() == context) {
                return slot;
            }
        }
    }

    void Rebuild(std::size_t size)
    {
        slots_.assign(size, {0, 0});
        used_ = 0;
        for (std::size_t d = 0; d < Size(); ++d) {
            const std::uint64_t hash = HashOf((*this)[d].Context());
            SlotOf((*this)[d].Context(), hash) = {hash, base_ + d + 1};
            ++used_;
        }
    }

    std::vector<Hit> hits_;  // the row from head_ on
    std::size_t head_ = 0;
    std::size_t base_ = 0;  // hits dropped from the front since the row was cleared
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::uint64_t hash_ = 0;
    Slot* slot_ = nullptr;
};

}  // namespace quillor
