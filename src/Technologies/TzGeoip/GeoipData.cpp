/*
 * Lists the keys under which the eight country names are stored, the regional ones with an
 * underscore (zh_CN, pt_BR).
 */
#include "Technologies/TzGeoip/GeoipData.h"

const ModelFieldTable<GeoipData::Names>& GeoipData::Names::Fields() {
    using R = Names;
    static const auto t = ModelFieldTable<R>()
        .Add("ja", &R::ja)
        .Add("es", &R::es)
        .Add("zh_CN", &R::zh_CN)
        .Add("en", &R::en)
        .Add("de", &R::de)
        .Add("fr", &R::fr)
        .Add("pt_BR", &R::pt_BR)
        .Add("ru", &R::ru);
    return t;
}
