#pragma once
// An ad object's event: handlers called in the order added. A handler added
// or cleared while the event is raised counts from the next raise.
#include <functional>
#include <vector>

namespace eng {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler h) { m_handlers.push_back(std::move(h)); }
    void Clear() { m_handlers.clear(); }
    size_t Count() const { return m_handlers.size(); }
    void Raise(Args... args) const {
        std::vector<Handler> copy = m_handlers;
        for (const Handler& h : copy)
            if (h) h(args...);
    }

private:
    std::vector<Handler> m_handlers;
};

} // namespace eng
