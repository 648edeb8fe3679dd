#pragma once
// A list of listeners for a UI event (a button's click, a field's end of
// editing). Listeners added or removed while the event runs take effect from
// its next call; a listener that throws is logged and the others still run.
#include <exception>
#include <functional>
#include <string_view>
#include <vector>

namespace eng {

void LogUiListenerFailure(std::string_view event, const std::exception& e);

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (listener) m_listeners.push_back(std::move(listener));
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t ListenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) const {
        const auto listeners = m_listeners;
        for (const auto& l : listeners) {
            try {
                l(args...);
            } catch (const std::exception& e) {
                LogUiListenerFailure(m_name, e);
            }
        }
    }

    /// Names the event in failure logs.
    void SetName(std::string_view name) { m_name = name; }

private:
    std::vector<Listener> m_listeners;
    std::string_view m_name = "UI event";
};

} // namespace eng
