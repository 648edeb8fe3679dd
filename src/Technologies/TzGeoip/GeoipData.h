#pragma once
// The country names of a geo-IP answer. GeoipData itself carries nothing: it
// only scopes the names record, as the service's reply nests them.
#include "Technologies/ModelFields.h"

#include <string>

class GeoipData {
public:
    /// The country's name in eight languages; a name the reply lacked stays empty.
    struct Names {
        static constexpr const char* TypeName = "Names";
        static const ModelFieldTable<Names>& Fields();

        std::string ja;
        std::string es;
        std::string zh_CN;
        std::string en;
        std::string de;
        std::string fr;
        std::string pt_BR;
        std::string ru;
    };
};
