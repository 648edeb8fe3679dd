/*
 * Gives each live object a slot index and a generation, so a handle can tell whether its object
 * still exists. Object's constructor and destructor register and unregister it, and Lookup
 * compares the generations.
 */
#include "platform/scene/Object.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t gen = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used
    std::vector<uint32_t> free;
    size_t live = 0;
};

Table& T() {
    static Table t;
    return t;
}

} // namespace

Object::Object() { ObjectTable::Register(this, m_index, m_gen); }
Object::~Object() { ObjectTable::Unregister(m_index); }

void ObjectTable::Register(Object* o, uint32_t& index, uint32_t& gen) {
    auto& t = T();
    if (t.free.empty()) {
        t.slots.push_back(Slot{});
        index = static_cast<uint32_t>(t.slots.size() - 1);
    } else {
        index = t.free.back();
        t.free.pop_back();
    }
    t.slots[index].object = o;
    gen = t.slots[index].gen;
    ++t.live;
}

// Raising the generation makes old handles stale: after slot 5 goes from generation 1 to 2 and is
// reused, Lookup(5, 1) returns null while Lookup(5, 2) finds the new object.
void ObjectTable::Unregister(uint32_t index) {
    auto& t = T();
    if (index == 0 || index >= t.slots.size()) return;
    auto& s = t.slots[index];
    s.object = nullptr;
    if (++s.gen == 0) s.gen = 1; // generation 0 means "null handle"
    t.free.push_back(index);
    --t.live;
}

Object* ObjectTable::Lookup(uint32_t index, uint32_t gen) {
    auto& t = T();
    if (index >= t.slots.size()) return nullptr;
    const auto& s = t.slots[index];
    return s.gen == gen ? s.object : nullptr;
}

size_t ObjectTable::LiveCount() { return T().live; }

} // namespace eng
