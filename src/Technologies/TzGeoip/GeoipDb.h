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

    bool isDetectSuccess = false;
    CountryData country;

    /// Fills the record from a parsed reply (null: none) and asks the model
    /// store to write it at the end of the frame. A reply whose
    /// country.iso_code is missing or empty marks a failure and keeps the
    /// earlier country data.
    void SaveToDisk(const nlohmann::json* body);
};
