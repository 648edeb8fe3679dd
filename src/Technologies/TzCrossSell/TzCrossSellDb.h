#pragma once
// The cross-promotion record: per promoted app its impression, allotment and
// click counters, its state and the cached picture, plus the skus whose store
// page the player opened from an advert. Stored under "TzCrossSellDb".
#include "Technologies/ModelFields.h"

#include <string>
#include <vector>

enum class CsAppStatus { PreparingAd = 0, ReadyToServe = 1, LimitReached = 2, Installed = 3 };
const char* CsAppStatusName(CsAppStatus s);

template <>
struct ModelCodec<CsAppStatus> {
    static nlohmann::json ToJson(CsAppStatus v) { return static_cast<int>(v); }
    static void FromJson(const nlohmann::json& j, CsAppStatus& v) {
        v = static_cast<CsAppStatus>(modelcodec::JsonInteger(j, 0, 3));
    }
    static void ToXml(CsAppStatus v, eng::XmlNode& n) { n.text = CsAppStatusName(v); }
    static void WriteJson(CsAppStatus v, std::string& out) { modelcodec::AppendInteger(out, static_cast<int>(v)); }
    static void FromXml(const eng::XmlNode& n, CsAppStatus& v);
    static std::string XmlItemName() { return "CsAppStatus"; }
};

/// The persisted counters of one promoted app.
struct CsAppData {
    static constexpr const char* TypeName = "CsAppData";
    static const ModelFieldTable<CsAppData>& Fields();

    std::string sku;
    /// every impression ever shown; never reset
    int impressionCount = 0;
    /// the impression total at which the current allotment is used up
    int currentRotationLimit = 0;
    int clickCount = 0;
    CsAppStatus status = CsAppStatus::PreparingAd;
    /// tag of the cached picture; empty when none
    std::string fullAdHash;
    /// bare file name of the cached picture in the cache folder; empty when none
    std::string fullAdFilename;
};

class TzCrossSellDb {
public:
    static constexpr const char* TypeName = "TzCrossSellDb";
    static const ModelFieldTable<TzCrossSellDb>& Fields();

    /// The layout this program writes; stored in the JSON form only.
    int AppCrossSellDsVersion = 3;
    /// The layout the stored record has reached.
    int dbCrossSellDsVersion = 0;
    /// One entry per merged app the configuration still lists; the merge drops the others.
    std::vector<CsAppData> appData;
    /// Skus whose store page was opened from an advert, comma-joined, each once.
    std::string clickedYesStrings;
};
