#pragma once
// A handler list invoked in the order of adding, each handler keyed by its
// owner so that an owner can remove and re-add itself and stay subscribed once.
#include <functional>
#include <vector>

template <class... Args>
class TzMulticast {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const void* owner, Handler handler) { m_handlers.push_back({owner, std::move(handler)}); }
    /// Removes every handler of that owner.
    void Remove(const void* owner) {
        std::erase_if(m_handlers, [owner](const Entry& e) { return e.owner == owner; });
    }
    void Clear() { m_handlers.clear(); }
    size_t Count() const { return m_handlers.size(); }
    explicit operator bool() const { return !m_handlers.empty(); }

    /// Calls every handler; handlers added or removed meanwhile count from the next call.
    void Invoke(Args... args) const {
        std::vector<Entry> copy = m_handlers;
        for (const Entry& e : copy)
            if (e.handler) e.handler(args...);
    }

private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    std::vector<Entry> m_handlers;
};
