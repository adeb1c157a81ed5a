// A set of pointers for walks and look-ups that run every step: open addressing in one
// array with a multiplicative hash and a power-of-two size (no division), so that
// inserting allocates nothing once the array has grown to the set's size, and emptying it
// keeps the array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

class PointerSet {
public:
    // Adds p (not null); false when it was there already.
    bool insert(const void* p)
    {
        if (2 * (count_ + 1) > slots_.size())
            grow();
        std::size_t i = slotOf(p);
        if (slots_[i] == p)
            return false;
        slots_[i] = p;
        ++count_;
        return true;
    }
    // Null is never in the set.
    bool contains(const void* p) const { return p && count_ > 0 && slots_[slotOf(p)] == p; }
    // Removes p; false when it was not there. The entries after it in its run move back
    // into the gap where their home slot allows, so that each stays reachable from its home.
    bool erase(const void* p)
    {
        if (!p || count_ == 0)
            return false;
        std::size_t gap = slotOf(p);
        if (slots_[gap] != p)
            return false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t j = (gap + 1) & mask; slots_[j]; j = (j + 1) & mask) {
            // The entry at j may fill the gap when the gap lies between its home and j.
            if (((j - homeOf(slots_[j])) & mask) >= ((j - gap) & mask)) {
                slots_[gap] = slots_[j];
                gap = j;
            }
        }
        slots_[gap] = nullptr;
        --count_;
        return true;
    }
    // Empties the set, keeping its storage.
    void clear()
    {
        if (count_ > 0)
            slots_.assign(slots_.size(), nullptr);
        count_ = 0;
    }
    std::size_t size() const { return count_; }

private:
    // The slot where p's search starts (the table not empty).
    std::size_t homeOf(const void* p) const
    {
        const std::uint64_t h = reinterpret_cast<std::uintptr_t>(p) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 20) & (slots_.size() - 1);
    }
    // p's slot, or the empty one where it would go. The table is at most half full.
    std::size_t slotOf(const void* p) const
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = homeOf(p);
        while (slots_[i] && slots_[i] != p)
            i = (i + 1) & mask;
        return i;
    }
    void grow()
    {
        std::vector<const void*> old(slots_.size() < 16 ? 32 : 2 * slots_.size(), nullptr);
        old.swap(slots_);
        for (const void* p : old)
            if (p)
                slots_[slotOf(p)] = p;
    }

    std::vector<const void*> slots_;  // size a power of two; null: empty
    std::size_t count_ = 0;
};

}  // namespace sim
