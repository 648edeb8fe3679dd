/*
 * Checks and forwards four key-value operations: each tests the switches first, then any size or
 * count limit, and only then makes a Request whose reply handler turns the outcome into a code for
 * the caller. Keys gain the sku prefix through ServerKey on the way out and lose it through
 * CallerKey when a get-many reply is read. The debug section drives the same operations with typed
 * or fixed keys.
 */
#include "Technologies/TzCloudData/TzCloudData.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzCloudData/Request.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "platform/Log.h"
#include "platform/text/OutsideText.h"

namespace NTzCloudData {
namespace {
// Codes for refusals made here before a request exists; failed requests get theirs from
// Util::ToCapitalError.
const char* kNotEnable = "TechNotEnable";
const char* kTooLarge = "DataTooLarge";
const char* kTooMuch = "TooMuchData";

// An empty error means success whatever the body holds; otherwise the body decides which code is
// returned.
std::string ErrorOf(const std::string& error, const std::string& body) {
    return error.empty() ? std::string() : Util::ToCapitalError(error, body);
}
} // namespace

bool TzCloudData::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzCloudData; }

std::string TzCloudData::ServerKey(const std::string& key) { return TzKey::Sku + ":" + key; }

// Undoes ServerKey once: with the sku "tamblo", "tamblo:tamblo:x" becomes "tamblo:x", and a key
// without the prefix comes back unchanged.
std::string TzCloudData::CallerKey(const std::string& serverKey) {
    // Only the leading prefix: a caller's key may itself hold "tamblo:".
    const std::string prefix = TzKey::Sku + ":";
    return serverKey.starts_with(prefix) ? serverKey.substr(prefix.size()) : serverKey;
}

// Only marks and logs the start; the operations test the switches, not this flag.
void TzCloudData::Init() {
    m_isInit = true;
    eng::Log::Info("[TzCloudData] Init: data kept under the product key \"" + TzKey::Sku + ":\"");
}

void TzCloudData::PutUserData(const std::string& key, const std::string& data, PutUserDataDelegate cb) {
    if (!SwitchedOn()) {
        if (cb) cb(kNotEnable);
        return;
    }
    if (Util::IsValueTooLarge(data)) {
        if (cb) cb(kTooLarge);
        return;
    }
    Request* r = Request::Create(ServerKey(key), data);
    if (!r) return;
    // The callback is captured by value, because the handler can run after this call has returned.
    r->Post(PutUserDataApi, [cb](const std::string& error, const std::string& body) {
        if (cb) cb(ErrorOf(error, body));
    });
}

void TzCloudData::GetUserData(const std::string& key, GetUserDataDelegate cb) {
    if (!SwitchedOn()) {
        if (cb) cb(kNotEnable, "");
        return;
    }
    // The same two-field form as a put, with the value left empty; the API path tells the two
    // apart.
    Request* r = Request::Create(ServerKey(key), "");
    if (!r) return;
    // On failure the caller gets empty data, and the body serves only to choose the code.
    r->Post(GetUserDataApi, [cb](const std::string& error, const std::string& body) {
        if (!cb) return;
        if (error.empty()) cb("", body);
        else cb(Util::ToCapitalError(error, body), "");
    });
}

void TzCloudData::PutMultipleUserData(const CloudEntries& data, PutMultipleUserDataDelegate cb) {
    if (!SwitchedOn()) {
        if (cb) cb(kNotEnable);
        return;
    }
    CloudEntries sent;
    for (const auto& [key, value] : data) {
        // Tested inside the loop and so before the count: 101 entries with one oversized value
        // give "DataTooLarge", not "TooMuchData".
        if (Util::IsValueTooLarge(value)) {
            if (cb) cb(kTooLarge);
            return;
        }
        sent.emplace_back(ServerKey(key), value);
    }
    // Exactly 100 entries pass; an empty list passes too and is posted as "[]".
    if (data.size() > Util::kMaxEntries) {
        if (cb) cb(kTooMuch);
        return;
    }
    Request* r = Request::Create(Util::ToJson(sent));
    if (!r) return;
    r->Post(PutMultipleUserDataApi, [cb](const std::string& error, const std::string& body) {
        if (cb) cb(ErrorOf(error, body));
    });
}

void TzCloudData::GetMultipleUserData(const std::vector<std::string>& keys, GetMultipleUserDataDelegate cb) {
    if (!SwitchedOn()) {
        LogInfo("TzCloudData.GetMultipleUserData() TzKey.EnableAllTech or TzKey.EnableTzCloudData false");
        // Answered like the other operations, so that a caller never waits for ever.
        if (cb) cb(kNotEnable, nullptr);
        return;
    }
    // 100 keys pass and 101 are refused; a key given twice counts twice.
    if (keys.size() > Util::kMaxEntries) {
        if (cb) cb(kTooMuch, nullptr);
        return;
    }
    std::vector<std::string> sent;
    for (const std::string& k : keys) sent.push_back(ServerKey(k));
    Request* r = Request::Create(Util::ToJson(sent));
    if (!r) return;
    r->Post(GetMultipleUserDataApi, [cb](const std::string& error, const std::string& body) {
        if (!cb) return;
        if (!error.empty()) {
            cb(Util::ToCapitalError(error, body), nullptr);
            return;
        }
        // A reply that is not JSON counts as a failure even though the request itself reported no
        // error.
        std::optional<CloudData> data = ReadResultSet(body);
        if (!data) {
            eng::Log::Warning("[TzCloudData] GetMultipleUserData: the reply is not JSON, " + eng::LogExcerpt(body));
            cb("HttpFail", nullptr);
            return;
        }
        // The map is local to this handler, so the pointer is valid only during the callback; a
        // caller that needs the values later must copy them.
        cb("", &*data);
    });
}

// Text that does not parse gives nullopt, while JSON of another shape gives an empty map, so the
// caller can tell a broken reply from one that holds no entries.
std::optional<CloudData> TzCloudData::ReadResultSet(const std::string& body) {
    std::optional<nlohmann::json> doc = eng::ParseOutsideJson(body, false);
    if (!doc) return std::nullopt;
    CloudData data;
    if (!doc->is_object()) return data;
    auto set = doc->find("result_set");
    if (set == doc->end() || !set->is_array()) return data;
    for (const nlohmann::json& item : *set) {
        // A malformed item is skipped on its own; the rest of the list is still read.
        if (!item.is_object()) continue;
        auto key = item.find("key");
        if (key == item.end() || !key->is_string() || key->get<std::string>().empty()) continue;
        // A missing or null value leaves an entry with an empty string. Anything other than a
        // string is kept as its JSON text, so the number 319 becomes "319".
        std::string value;
        if (auto v = item.find("value"); v != item.end() && !v->is_null())
            value = v->is_string() ? v->get<std::string>() : v->dump();
        // A key named twice: the last value wins.
        data[CallerKey(key->get<std::string>())] = value;
    }
    return data;
}

// Adds no rows when the panel is missing or the plugin is switched off. The buttons hold raw
// pointers to this plugin and, for the log switch, to the panel, so both must outlive the rows.
void TzCloudData::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzCloudData ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzCloudData Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
    auto putDone = [](const std::string& error) {
        if (error.empty()) eng::Log::Info("[TzCloudData] Put Data to Server Complete");
        else eng::Log::Info("[TzCloudData] Put Data to Server error : " + error);
    };
    auto getDone = [](const std::string& error, const std::string& data) {
        if (error.empty()) eng::Log::Info("[TzCloudData] Get Data From Server : " + eng::CutUtf8(data, 500));
        else eng::Log::Info("[TzCloudData] Get Data From Server error : " + error);
    };
    b->AddButton("Put Data to Server", [this, putDone] {
        AskText(m_testKey, [this, putDone](const std::string& key) {
            // Kept before the value is asked for, because AskTestValue reads the key from the
            // member when it finally puts the value; it is also the text offered next time.
            m_testKey = key;
            StartRoutine("PutTestValue", AskTestValue(putDone));
        });
    });
    b->AddButton("Get Data from Server", [this, getDone] {
        AskText(m_testKey, [this, getDone](const std::string& key) {
            m_testKey = key;
            GetUserData(m_testKey, getDone);
        });
    });
    b->AddButton("Get Data from Server (not find)", [this, getDone] { GetUserData("9547", getDone); });
    b->AddButton("Put Multiple Data from Server", [this] {
        PutMultipleUserData({{"key2", "319"}, {"key", "Hello from Tamblo!"}}, [](const std::string& error) {
            if (error.empty()) eng::Log::Info("[TzCloudData] Put Multiple Data to Server Complete");
            else eng::Log::Info("[TzCloudData] Put Multiple Data to Server error: " + error);
        });
    });
    b->AddButton("Get Multiple Data from Server", [this] {
        GetMultipleUserData({"key4", "key2", "key3", "key"}, [](const std::string& error, const CloudData* data) {
            if (!error.empty() || !data) {
                eng::Log::Info("[TzCloudData] Get Multiple Data From Server error : " + error);
                return;
            }
            eng::Log::Info("[TzCloudData] Get Multiple Data From Server Complete");
            if (data->empty()) eng::Log::Info("data null");
            for (const auto& [key, value] : *data)
                eng::Log::Info("[TzCloudData] G.M.D. key: " + key + " data: " + eng::CutUtf8(value, 500));
        });
    });
}

// Without the native helper no keyboard opens and `done` is not called.
void TzCloudData::AskText(const std::string& text, std::function<void(const std::string&)> done) {
    if (TzNativeHelper* native = TechMgr::NativeHelper())
        native->OpenKeyboard(text, std::move(done), TzNativeHelper::TouchScreenKeyboardType::Default, true, false,
                             false, false, "");
}

eng::Routine TzCloudData::AskTestValue(PutUserDataDelegate putDone) {
    // This routine is started from the first keyboard's callback; the wait lets that callback
    // return before the second keyboard is opened.
    co_await eng::WaitSeconds(0.5f);
    AskText(m_testValue, [this, putDone](const std::string& value) {
        m_testValue = value;
        PutUserData(m_testKey, m_testValue, putDone);
    });
}

} // namespace NTzCloudData
