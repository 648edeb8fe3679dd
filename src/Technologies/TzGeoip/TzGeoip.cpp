/*
 * Looks up the player's country once and answers from the stored record afterwards. DetectCountry
 * replies at once if it can; otherwise it queues the callback in m_waiting and starts the routine
 * GetCountry, unless one is already under way. The routine sends the request, hands the parsed
 * reply to GeoipDb::SaveToDisk and ends in AnswerWaiting, which empties the queue. m_asking is
 * true from the start of the routine until that point.
 */
#include "Technologies/TzGeoip/TzGeoip.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzKey.h"
#include "platform/Log.h"
#include "platform/text/OutsideText.h"
#include "platform/web/Web.h"

namespace {
const char* TrueFalse(bool v) { return v ? "True" : "False"; }
} // namespace

bool TzGeoip::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzGeoip; }

void TzGeoip::Init() {
    if (TzDatastore* store = TechMgr::Datastore()) m_db = store->GetModel<GeoipDb>();
    // With no store, or no record from it, an empty one is used, so m_db is never null after Init
    // and its false flag leads to a lookup.
    if (!m_db) m_db = std::make_shared<GeoipDb>();
    // An answer stored before it was checked is a failed lookup, asked again.
    if (std::string why = GeoipDb::Untrusted(m_db->country); m_db->isDetectSuccess && !why.empty()) {
        eng::Log::Warning("[TzGeoip] the stored country is refused (" + why + "); it is looked up again");
        m_db->isDetectSuccess = false;
        // The country is emptied along with the flag because Answer passes it on after a failed
        // lookup too, and the refused text would reach the callbacks.
        m_db->country = {};
    }
    m_isInit = true;
}

void TzGeoip::Answer(const OnCountryDetect& callback, bool success) const {
    if (!callback) return;
    // The names pointer leads into m_db, so a callback that needs the names later should copy
    // them. It is not null even when success is false.
    const GeoipDb::CountryData& c = m_db->country;
    callback(success, c.iso_code, c.geoname_id, &c.names);
}

void TzGeoip::DetectCountry(OnCountryDetect onCountryDetect) {
    if (!SwitchedOn()) {
        eng::Log::Info(kSwitchedOff);
        // The one path that passes null names; callbacks have to allow for it.
        if (onCountryDetect) onCountryDetect(false, "", "", nullptr);
        return;
    }
    // Called before Init (or with Init failed): the stored record all the same.
    if (!m_db) Init();
    if (m_db->isDetectSuccess) {
        Answer(onCountryDetect, true);
        return;
    }
    // One request at a time: the game and the analytics wrapper both ask at start.
    m_waiting.push_back(std::move(onCountryDetect));
    if (m_asking) return;
    // The callback is queued and the flag set before the routine starts, so even a routine that
    // ends without waiting finds its caller and leaves the flag cleared.
    m_asking = true;
    StartRoutine("GetCountry", GetCountry());
}

void TzGeoip::AnswerWaiting(bool success) {
    // The queue is moved out and the flag cleared before the first callback runs. A callback may
    // call DetectCountry again: it then adds to the new m_waiting, not to the vector being walked,
    // and after a failure it can start another lookup.
    std::vector<OnCountryDetect> waiting;
    waiting.swap(m_waiting);
    m_asking = false;
    for (const OnCountryDetect& callback : waiting) Answer(callback, success);
}

// Each way out has to go through AnswerWaiting; an exit without it would leave m_asking true, and
// later callers would queue for an answer that never comes.
eng::Routine TzGeoip::GetCountry() {
    const std::string url = TzKey::TzGeoipUrl;
    // The credentials travel only where nobody on the way can read them; an
    // address without a scheme is the offline case, which the web layer answers.
    if (url.find("://") != std::string::npos && !eng::Web::MayCarrySecrets(url)) {
        eng::Log::Warning("[TzGeoip] DetectCountry :: refused to send the credentials to " + eng::Web::LogName(url) +
                          ": only https, or http to the loopback");
        AnswerWaiting(false);
        co_return;
    }
    eng::WebRequest req = eng::Web::Get(url, {eng::Web::BasicAuth(TzKey::TzGeoipUserID(), TzKey::TzGeoipLicenseKey())});
    co_await req.Wait();

    const eng::WebResult& r = req.Result();
    if (!r.IsOk()) {
        if (LogEnabled()) eng::Log::Warning("[TzGeoip] DetectCountry :: " + r.error);
        AnswerWaiting(false);
        co_return;
    }
    try {
        std::string error;
        std::optional<nlohmann::json> body = eng::ParseOutsideJson(r.body, false, &error);
        // Thrown to share the handler below with the exceptions of SaveToDisk.
        if (!body) throw std::runtime_error("the reply is not JSON: " + error);
        m_db->SaveToDisk(&*body);
    } catch (const std::exception& e) {
        eng::Log::Warning(std::string("Exception caught: ") + e.what());
    }
    // A lookup starts only while the flag is false, so a reply that did not parse leaves it false
    // and the callers hear of a failure; SaveToDisk sets it on an accepted reply.
    AnswerWaiting(m_db->isDetectSuccess);
}

// Needs m_db to be set; the panel button tests that first.
std::string TzGeoip::PrintDb() const {
    const GeoipDb::CountryData& c = m_db->country;
    const GeoipData::Names& n = c.names;
    std::string s = std::string("[TzGeoip] :: Print GeoipDb \n\n ==  isDetectSuccess ") + TrueFalse(m_db->isDetectSuccess);
    s += "\n ==  iso_code " + c.iso_code + "\n ==  geoname_id " + c.geoname_id;
    const std::pair<const char*, const std::string*> names[] = {{"ja", &n.ja}, {"es", &n.es}, {"zh_CN", &n.zh_CN},
                                                                {"en", &n.en}, {"de", &n.de}, {"fr", &n.fr},
                                                                {"pt_BR", &n.pt_BR}, {"ru", &n.ru}};
    for (const auto& [name, value] : names) s += std::string("\n ==  names.") + name + " " + *value;
    return s + "\n\n";
}

void TzGeoip::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzGeoip ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("Geoip LogEnabled = ") + TrueFalse(LogEnabled()));
    });
    b->AddButton("Print GeoipDb", [this, b] {
        if (!SwitchedOn() || !m_db) {
            eng::Log::Info(kSwitchedOff);
            return;
        }
        b->SetStatus("Print GeoipDb");
        eng::Log::Info(PrintDb());
    });
    b->AddButton("Detect Country", [this, b] {
        // Set before the call: a stored country is answered inside DetectCountry, and its "Detect
        // Done" would otherwise be overwritten.
        b->SetStatus("Detect ...");
        // The panel may be gone when the reply comes: look it up then.
        DetectCountry([](bool ok, const std::string& iso, const std::string& id, const GeoipData::Names* names) {
            if (TzBackdoor* panel = TechMgr::Backdoor()) panel->SetStatus("Detect Done");
            eng::Log::Info(std::string("[TzGeoip] :: DetectCountry isDetectSuccess ") + TrueFalse(ok) +
                           "\n\n ==  iso_code " + iso + "\n ==  geoname_id " + id + "\n ==  names.en " +
                           (names ? names->en : std::string()) + "\n\n");
        });
    });
}
