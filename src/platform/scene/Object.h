#pragma once
// Everything a handle can point at. A handle is a slot index plus a
// generation: once the object is gone the slot's generation moves on and
// every old handle tests false. Dereferencing a dead handle throws
// MissingReference (caught and logged by the behaviour and routine runners)
// instead of touching freed memory.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace eng {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t SlotIndex() const { return m_index; }
    uint32_t Generation() const { return m_gen; }

private:
    uint32_t m_index = 0;
    uint32_t m_gen = 0;
};

class ObjectTable {
public:
    static Object* Lookup(uint32_t index, uint32_t gen);
    static size_t LiveCount();

private:
    friend class Object;
    static void Register(Object* o, uint32_t& index, uint32_t& gen);
    static void Unregister(uint32_t index);
};

class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* p) {
        if (p) {
            m_index = p->SlotIndex();
            m_gen = p->Generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& o) : m_index(o.RawIndex()), m_gen(o.RawGeneration()) {}

    /// The object, or null when it was destroyed or is not a T.
    T* Get() const {
        if (m_gen == 0) return nullptr;
        Object* o = ObjectTable::Lookup(m_index, m_gen);
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, Object>) return o;
        else return dynamic_cast<T*>(o);
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    bool operator==(const Handle& o) const { return m_index == o.m_index && m_gen == o.m_gen; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { m_index = m_gen = 0; }

    template <class U>
    Handle<U> As() const { return Handle<U>(dynamic_cast<U*>(Get())); }

    uint32_t RawIndex() const { return m_index; }
    uint32_t RawGeneration() const { return m_gen; }

private:
    T* Checked() const {
        T* p = Get();
        if (!p) throw MissingReference("the object behind this reference has been destroyed or was never set");
        return p;
    }
    uint32_t m_index = 0;
    uint32_t m_gen = 0;
};

} // namespace eng
