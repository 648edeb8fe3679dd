#pragma once
// The A/B tuning plugin. Init reads the packaged resource "TunerDB" and picks
// this player's set: the order kept in the telemetry record (drawn at random
// on the first run), so the choice is uploaded and stays across runs. The
// debug panel steps through the sets or reloads the whole record from one
// cell of the tuning spreadsheet. The sheet's id and key are settings
// ("keys.spreadsheetId", "keys.spreadsheetApiKey") and never logged. An order
// past the list is logged and changes nothing; with no sets none is selected.
#include "Technologies/BasePlugin.h"
#include "Technologies/ModelFields.h"
#include "Technologies/TzTuner/TunerDB.h"
#include "platform/anim/Routine.h"
#include "platform/scene/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Text;
}

class TzTuner final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzTuner";
    using TzTunerDelegate = std::function<void()>;

    /// The reply of the spreadsheet web API once cleaned: `values` is the cell's text.
    struct Spreadsheet {
        static constexpr const char* TypeName = "Spreadsheet";
        static const ModelFieldTable<Spreadsheet>& Fields();
        std::string range;
        std::string majorDimension;
        std::string values;
    };

    /// The loaded data.
    ::TunerDB TunerDB;
    /// Index of the set in use.
    int tunerSelectedSetOrder = 0;
    /// Id of the tuning spreadsheet (44 characters), set by Init.
    std::string spreadsheetId;
    /// The cell that holds the whole record.
    std::string range = "B6";
    /// The spreadsheet web API key (39 characters), set by Init.
    std::string apiKey;
    /// The last request address (it holds the key: never log it), the cleaned reply and its record.
    std::string url, jsonStr;
    Spreadsheet spreadsheet;
    TzTunerDelegate OnTunerLoadedDelegate;
    TzTunerDelegate OnSetSwitchDelegate;
    /// The debug row that shows the set in use.
    eng::Handle<eng::Text> nowSetText;

    void Init() override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// The set in use; null when none is selected.
    ABSet* selectedABSet();
    /// Selects a set: a negative order draws one at random, an order past the
    /// last is logged and changes nothing. Kept in the telemetry record when
    /// telemetry is on.
    void SelectSet(int setOrder);
    /// The next set (after the last: the first) or the previous one (before the first: the last).
    void SwitchSet(bool isNext);
    /// Reloads the record from the spreadsheet cell (routine "GetTunerJsonFromSpreadsheet").
    void GetSheetValue();

    /// The selected set's values, read and replaced; defaults when none is selected.
    static ::GlobalParameters globalParam();
    static void globalParam(const ::GlobalParameters& value);
    static std::vector<::StageParameters> stageParam();
    static void stageParam(const std::vector<::StageParameters>& value);

    /// The reply text as the reload cleans it: every "\n", " ", "[[" and "]]" removed.
    static std::string CleanReply(std::string text);
    /// The switches this plugin works under.
    static bool SwitchedOn();
    bool IsInit() const { return m_isInit; }

private:
    /// The order kept in the telemetry record (copied into tunerSelectedSetOrder) when telemetry is on.
    int CurrentOrder();
    void Remember();
    std::string NowSetLabel();
    eng::Routine GetTunerJsonFromSpreadsheet();

    int m_selected = -1;
    bool m_isInit = false;
};
