#pragma once
// The native bridge's plugin shell: its scene object "~TzNativeHelper" receives
// the native replies. Alerts, keyboard, share and store links come with the bridge.
#include "Technologies/BasePlugin.h"

#include <functional>

class TzNativeHelper final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzNativeHelper";

    void Init() override;
    void _OnApplicationPause(bool pauseStatus) override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// Run on the first resume after the store page was opened.
    std::function<void()> onAppStoreClosed;
    bool storeOpened = false;

private:
    bool m_isInit = false;
};
