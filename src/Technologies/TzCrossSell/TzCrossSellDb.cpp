/*
 * Gives the cross-promotion record its stored form: the status names used in XML text, and the
 * field tables that tie each stored key to a member. JSON keeps the status as a number while XML
 * keeps its name, so changing the enum values or these names alters how existing records read.
 */
#include "Technologies/TzCrossSell/TzCrossSellDb.h"

const char* CsAppStatusName(CsAppStatus s) {
    switch (s) {
    case CsAppStatus::PreparingAd: return "PreparingAd";
    case CsAppStatus::ReadyToServe: return "ReadyToServe";
    case CsAppStatus::LimitReached: return "LimitReached";
    case CsAppStatus::Installed: return "Installed";
    }
    return "PreparingAd";
}

// Names are tried first; other text goes to the integer parser with the bounds 0 and 3, so
// "LimitReached" and "2" both give LimitReached.
void ModelCodec<CsAppStatus>::FromXml(const eng::XmlNode& n, CsAppStatus& v) {
    for (CsAppStatus s : {CsAppStatus::PreparingAd, CsAppStatus::ReadyToServe, CsAppStatus::LimitReached,
                          CsAppStatus::Installed})
        if (n.text == CsAppStatusName(s)) {
            v = s;
            return;
        }
    v = static_cast<CsAppStatus>(modelcodec::ParseInteger(n.text, 0, 3));
}

const ModelFieldTable<CsAppData>& CsAppData::Fields() {
    using R = CsAppData;
    static const auto t = ModelFieldTable<R>()
        .Add("sku", &R::sku)
        .Add("impressionCount", &R::impressionCount)
        .Add("currentRotationLimit", &R::currentRotationLimit)
        .Add("clickCount", &R::clickCount)
        .Add("status", &R::status)
        .Add("fullAdHash", &R::fullAdHash)
        .Add("fullAdFilename", &R::fullAdFilename);
    return t;
}

const ModelFieldTable<TzCrossSellDb>& TzCrossSellDb::Fields() {
    using R = TzCrossSellDb;
    static const auto t = ModelFieldTable<R>()
        .Add("AppCrossSellDsVersion", &R::AppCrossSellDsVersion)
        .NotInXml()
        .Add("dbCrossSellDsVersion", &R::dbCrossSellDsVersion)
        .Add("appData", &R::appData)
        .Add("clickedYesStrings", &R::clickedYesStrings);
    return t;
}
