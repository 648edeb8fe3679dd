#pragma once
// The stored geo-IP answer, kept by the model store under "GeoipDb". Once a
// lookup has succeeded it is served for good; a reply without a country code
// is stored as a failure, so the next call asks again.
#include "Technologies/ModelFields.h"
#include "Technologies/TzGeoip/GeoipData.h"

#include <nlohmann/json.hpp>

#include <string>

class GeoipDb {
public:
    static constexpr const char* TypeName = "GeoipDb";
    static const ModelFieldTable<GeoipDb>& Fields();

    struct CountryData {
        static constexpr const char* TypeName = "CountryData";
        static const ModelFieldTable<CountryData>& Fields();

        std::string iso_code;
        /// The service's id of the country, as text.
        std::string geoname_id;
        GeoipData::Names names;
    };

    /// Bounds of an answer taken from the service (a longer name is cut).
    static constexpr size_t MaxNameBytes = 128;
    static constexpr size_t MaxIdDigits = 12;
    /// Why country data cannot be trusted (a code that is not two ASCII
    /// letters, an id that is not digits, a name that is not printable
    /// UTF-8 within MaxNameBytes); empty when it can.
    static std::string Untrusted(const CountryData& c);

    bool isDetectSuccess = false;
    CountryData country;

    /// Fills the record from a parsed reply (null: none) and asks the model
    /// store to write it at the end of the frame. A reply whose
    /// country.iso_code is missing or empty, or whose country data is
    /// Untrusted, marks a failure and keeps the earlier country data.
    void SaveToDisk(const nlohmann::json* body);
};
