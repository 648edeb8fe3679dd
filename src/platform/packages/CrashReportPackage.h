#pragma once
// The desktop stand-in of the crash-report package: its settings object (a
// copy named "CrashReportSettings(Clone)" with two children for the start-up
// components), the package's initialisation and a test crash, which is
// reported, not carried out. Reports go through PackageUplink ("/packages/crash").
#include <string>

namespace eng {

class GameObject;

class CrashReportPackage {
public:
    static constexpr const char* SettingsName = "CrashReportSettings";

    /// A copy of the package's settings object under `parent`; its children
    /// "CrashReportInit" and "CrashReportRunner" carry no component yet.
    static GameObject* InstantiateSettings(GameObject& parent);
    /// Starts the package: one start report.
    static void Initialize();
    static bool IsInitialized();
    /// Asks for a test crash: reported as one, the process goes on.
    static void TestCrash();
    static void Reset();
};

} // namespace eng
