#pragma once
// The developer overlay with the frame rate and memory figures, top left.
// The stats clock attaches it to its own object and switches it off; the
// debug panel's buttons switch it on.
#include "platform/Math.h"
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

class TzStats;

namespace eng {
class RectTransform;
class Text;
}

class TzStatsOnGUI final : public eng::Behaviour {
public:
    struct RamInfo {
        static inline std::string dataPath = "/proc/meminfo";
        static inline int memtotal = 0; ///< kB
        static inline int active = 0;   ///< kB
        /// Reads MemTotal and Active; false (logged) when the file cannot be read.
        static bool Update();
        static std::vector<std::string> GetMemInfoArray();
        /// The first run of decimal digits, or 0.
        static int GetNumber(std::string_view data);
    };

    static inline float m_LastUpdateShowTime = 0;
    static inline float ScriptMemUsage = 0; ///< MB: the heap in use
    static inline float EngineMemUsage = 0; ///< MB: the process's resident memory
    int m_FrameUpdate = 0;
    float m_FPS = 0;
    float m_UpdateShowDeltaTime = 0.1f;
    eng::Color textColor = eng::Color::Black();
    int fontSizePixels = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// The memory figures, at once and then every second while shown.
    void Refresh();
    void StartRefreshing();
    void StopRefreshing();
    /// The overlay's lines as drawn.
    std::string Text() const;

private:
    TzStats* Stats() const;
    void EnsureLabel();
    eng::Routine RefreshEverySecond();
    eng::Handle<eng::GameObject> m_canvas;
    eng::Handle<eng::Text> m_label;
    /// A mid-grey card behind the lines, sized to them: black and white text
    /// both read on it, whatever screen lies under the overlay.
    eng::Handle<eng::RectTransform> m_backdrop;
};
