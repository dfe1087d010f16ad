/*
 * Hands out numbered slots that map an index to an owner pointer, reusing the most recently
 * released slot first. A reference keeps the index together with the slot's generation. Release
 * raises that generation, so Resolve gives null for older references even after the slot has a new
 * owner.
 */
#include "engine/core/Handle.h"

#include <vector>

namespace stage {

namespace {

struct Slot {
    void* owner = nullptr;
    uint32_t generation = 1;
};

struct Slots {
    // Slot 0 is never handed out: index 0 is the null handle.
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> free;
};

Slots& Table() {
    static Slots* table = new Slots;
    return *table;
}

}  // namespace

uint32_t HandleTable::Acquire(void* owner) {
    Slots& t = Table();
    uint32_t index = 0;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].owner = owner;
    return index;
}

void HandleTable::Release(uint32_t index) {
    Slots& t = Table();
    if (index == 0 || index >= t.slots.size()) return;
    t.slots[index].owner = nullptr;
    // A reference holding (3, 1) stops matching here, because slot 3 moves on to generation 2
    // before anyone can acquire it again.
    ++t.slots[index].generation;
    t.free.push_back(index);
}

uint32_t HandleTable::Generation(uint32_t index) {
    Slots& t = Table();
    return index < t.slots.size() ? t.slots[index].generation : 0;
}

void* HandleTable::Resolve(uint32_t index, uint32_t generation) {
    Slots& t = Table();
    if (index == 0 || index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.owner : nullptr;
}

}  // namespace stage
