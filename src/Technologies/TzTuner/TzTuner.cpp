/*
 * Holds the tuning record and the index of the set in use, and hands out that set's values. Init
 * loads the packaged record and selects the order kept in telemetry; the debug panel then steps
 * through the sets or replaces the whole record from a spreadsheet cell. Lookups go by m_selected,
 * while tunerSelectedSetOrder follows the stored or requested order and can differ from it when
 * that order does not fit the list. A pointer from selectedABSet leads into TunerDB, so it must
 * not be kept across a reload.
 */
#include "Technologies/TzTuner/TzTuner.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzAnalytics/AnalyticsAutoDB.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzKey.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Text.h"
#include "platform/web/Web.h"

#include <stdexcept>

namespace {

const char* kOutOfRange = "SelectSet : Out of range.";

// Null when analytics is switched off or there is no datastore. Callers then work from memory
// alone and nothing is remembered.
std::shared_ptr<AnalyticsAutoDB> Telemetry() {
    TzDatastore* store = TechMgr::Datastore();
    if (!TzKey::EnableTzAnalytics || !store) return nullptr;
    return store->GetModel<AnalyticsAutoDB>();
}

// `what` must not be empty, or the loop would never end. The search goes on from the cut, so a
// match formed across it from earlier characters stays: removing "ab" from "aabb" leaves "ab".
void RemoveAll(std::string& text, const std::string& what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

} // namespace

// `values` is mapped as a plain string, so this table fits the reply only after CleanReply has
// taken the nested array's brackets away.
const ModelFieldTable<TzTuner::Spreadsheet>& TzTuner::Spreadsheet::Fields() {
    using R = Spreadsheet;
    static const auto t = ModelFieldTable<R>()
                              .Add("range", &R::range)
                              .Add("majorDimension", &R::majorDimension)
                              .Add("values", &R::values);
    return t;
}

bool TzTuner::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzTuner; }

ABSet* TzTuner::selectedABSet() {
    // Checked on every call because a reload can replace the list with a shorter one; -1 stands
    // for no selection.
    if (m_selected < 0 || m_selected >= static_cast<int>(TunerDB.ABSet.size())) return nullptr;
    return &TunerDB.ABSet[m_selected];
}

void TzTuner::Init() {
    std::string error;
    std::optional<std::string> text = eng::Resources::LoadText("TunerDB", &error);
    // A missing resource throws, and m_isInit stays false, which also keeps the debug section from
    // being added.
    if (!text) throw std::runtime_error("TunerDB: " + error);
    TunerDB = ModelFromJsonText<::TunerDB>(*text);
    // Needs the record loaded above, since SelectSet checks the order against its list. A negative
    // stored order leads to a random draw; with telemetry off the member's initial 0 picks the
    // first set.
    SelectSet(CurrentOrder());
    const eng::Settings& s = eng::Settings::Current();
    // Placeholders of the real id's and key's lengths.
    spreadsheetId = s.GetString("keys.spreadsheetId", "devSpreadsheetId0devSpreadsheetId0devSpread0");
    apiKey = s.GetString("keys.spreadsheetApiKey", "devSheetsKey0devSheetsKey0devSheetsKey0");
    m_isInit = true;
    ABSet* set = selectedABSet();
    eng::Log::Info("[TzTuner] Init: " + TunerDB.tunerName + " " + TunerDB.tunerVersion + ", set " +
                   std::to_string(tunerSelectedSetOrder) + (set ? " (" + set->name + ")" : " (none)"));
}

int TzTuner::CurrentOrder() {
    // The stored order wins over the one in memory whenever telemetry is available.
    if (std::shared_ptr<AnalyticsAutoDB> db = Telemetry()) tunerSelectedSetOrder = db->tunerSelectedSetOrder;
    return tunerSelectedSetOrder;
}

void TzTuner::Remember() {
    ABSet* set = selectedABSet();
    std::shared_ptr<AnalyticsAutoDB> db = Telemetry();
    // With no set selected the stored order and level are left as they were.
    if (!set || !db) return;
    db->tunerSelectedSetOrder = m_selected;
    db->tunerSelectedDifficultyLevel = set->difficultyLevel;
}

// An empty list clears the selection, while an order past the end leaves the current one standing.
// Neither case touches the telemetry record.
void TzTuner::SelectSet(int setOrder) {
    const int count = static_cast<int>(TunerDB.ABSet.size());
    if (count == 0) {
        eng::Log::Warning(std::string("[TzTuner] ") + kOutOfRange + " There are no sets; none is selected.");
        m_selected = -1;
        return;
    }
    if (setOrder >= count) {
        // A stored order from a longer list stays stored for that list.
        eng::Log::Warning(std::string("[TzTuner] ") + kOutOfRange + " Set " + std::to_string(setOrder) + " of " +
                          std::to_string(count) + "; nothing changes.");
        return;
    }
    if (setOrder < 0) setOrder = eng::Random::Range(0, count);
    // Must come before Remember, which stores m_selected and the level of the set it points to.
    m_selected = setOrder;
    Remember();
    tunerSelectedSetOrder = setOrder;
}

void TzTuner::SwitchSet(bool isNext) {
    const int count = static_cast<int>(TunerDB.ABSet.size());
    int order = CurrentOrder();
    // Wraps at both ends: with three sets, next after 2 is 0 and previous before 0 is 2. With no
    // sets either result ends in SelectSet clearing the selection.
    if (isNext) order = order >= count - 1 ? 0 : order + 1;
    else order = order <= 0 ? count - 1 : order - 1;
    tunerSelectedSetOrder = order;
    SelectSet(order);
    // Called after every step, also when SelectSet did not change the set.
    if (OnSetSwitchDelegate) OnSetSwitchDelegate();
}

void TzTuner::GetSheetValue() {
    // Each part is encoded by itself, so a character such as "!" or "&" in the range or key cannot
    // break up the address. The routine reads `url` from the member, so it is set before the
    // start.
    url = eng::Web::ServerUrl("server.spreadsheetBase", "/v4/spreadsheets/" + eng::Web::UrlEncode(spreadsheetId) +
                                                             "/values/" + eng::Web::UrlEncode(range) +
                                                             "?key=" + eng::Web::UrlEncode(apiKey));
    StartRoutine("GetTunerJsonFromSpreadsheet", GetTunerJsonFromSpreadsheet());
}

std::string TzTuner::CleanReply(std::string text) {
    // The order matters: line breaks and spaces go first, so that brackets spread over several
    // lines meet as "[[" and "]]". Then [["{...}"]] becomes "{...}", a string. Spaces inside the
    // cell's text go too, so a name "Set One" arrives as "SetOne".
    for (const char* what : {"\n", " ", "[[", "]]"}) RemoveAll(text, what);
    return text;
}

eng::Routine TzTuner::GetTunerJsonFromSpreadsheet() {
    // The sheet's id is in the path: the web log shows the range only.
    eng::WebRequest req = eng::Web::Get(url, {}, "spreadsheet values/" + range);
    co_await req.Wait();
    const eng::WebResult& r = req.Result();
    // A failed request leaves the loaded record and the selection untouched.
    if (!r.IsOk()) {
        eng::Log::Error("[TzTuner] GetTunerJsonFromSpreadsheet: the request failed (" + r.error + ")");
        co_return;
    }
    try {
        jsonStr = CleanReply(r.body);
        // Two readings: the reply is JSON whose `values` string is itself the JSON of the record.
        // TunerDB is assigned only once the second has succeeded, so a bad cell keeps the old
        // record, though jsonStr already holds the new text.
        spreadsheet = ModelFromJsonText<Spreadsheet>(jsonStr);
        TunerDB = ModelFromJsonText<::TunerDB>(spreadsheet.values);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("[TzTuner] GetTunerJsonFromSpreadsheet: the cell does not read (") + e.what() + ")");
        co_return;
    }
    // The set in use keeps its order; tunerSelectedSetOrder is not changed.
    int order = 0;
    // With telemetry off the order stays 0, which selects the first set of the new list.
    if (std::shared_ptr<AnalyticsAutoDB> db = Telemetry()) order = db->tunerSelectedSetOrder;
    const int count = static_cast<int>(TunerDB.ABSet.size());
    // Unlike in SelectSet, a negative order is not drawn at random here; it counts as not in the
    // list.
    if (order < 0 || order >= count) {
        // The old record's set went with it; the stored order is kept for a later list.
        eng::Log::Error("[TzTuner] GetTunerJsonFromSpreadsheet: set " + std::to_string(order) +
                        " is not in the new list of " + std::to_string(count) + "; no set is selected");
        // The accessors below return default values from here on, and OnTunerLoadedDelegate is not
        // called.
        m_selected = -1;
        co_return;
    }
    m_selected = order;
    // The order is the same, but the new record may give the set another difficulty level, which
    // is stored here.
    Remember();
    LogInfo("[TzTuner] GetTunerJsonFromSpreadsheet: loaded " + TunerDB.tunerName + " " + TunerDB.tunerVersion + " (" +
            std::to_string(count) + " sets)");
    if (OnTunerLoadedDelegate) OnTunerLoadedDelegate();
}

// Works without an instance at hand: it looks up the plugin and returns a copy, so changing the
// result does not change the set. No plugin or no selected set gives zeros.
GlobalParameters TzTuner::globalParam() {
    TzTuner* t = TechMgr::Tuner();
    ABSet* set = t ? t->selectedABSet() : nullptr;
    return set ? set->GlobalParameters : ::GlobalParameters{};
}
// Changes only the record in memory, and the next reload overwrites it. Without a selected set the
// value is dropped.
void TzTuner::globalParam(const ::GlobalParameters& value) {
    TzTuner* t = TechMgr::Tuner();
    if (ABSet* set = t ? t->selectedABSet() : nullptr) set->GlobalParameters = value;
}
// An empty list means either no selected set or a set without stages.
std::vector<StageParameters> TzTuner::stageParam() {
    TzTuner* t = TechMgr::Tuner();
    ABSet* set = t ? t->selectedABSet() : nullptr;
    return set ? set->StageParameters : std::vector<::StageParameters>{};
}
void TzTuner::stageParam(const std::vector<::StageParameters>& value) {
    TzTuner* t = TechMgr::Tuner();
    if (ABSet* set = t ? t->selectedABSet() : nullptr) set->StageParameters = value;
}

std::string TzTuner::NowSetLabel() {
    ABSet* set = selectedABSet();
    return set ? "Now Set: " + set->name + ", Lv: " + set->difficultyLevel : "Now Set: none";
}

void TzTuner::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    // The section reads the selected set, so it needs Init to have run.
    if (!b || !SwitchedOn() || !m_isInit) return;
    b->AddTitle("[ TzTuner ]");
    // This row only displays the label, so its action is empty. The handle is kept for the buttons
    // below to update the text.
    nowSetText = b->AddButtonAndGetText(NowSetLabel(), [] {});
    b->AddButton("Get Sheet Value", [this] { GetSheetValue(); });
    for (bool next : {true, false}) {
        // `next` is captured by value, because the loop variable is gone by the time a button is
        // pressed.
        b->AddButton(next ? "Next Set" : "Prev Set", [this, next] {
            SwitchSet(next);
            // The handle is resolved at each press, as the row may no longer exist.
            if (eng::Text* t = nowSetText.Get()) t->text = NowSetLabel();
        });
    }
}
