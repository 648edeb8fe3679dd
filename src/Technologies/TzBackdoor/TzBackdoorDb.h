#pragma once
// The debug panel's stored permission. Stored under "TzBackdoorDb"; the
// upgrade from schema 0 takes the permission left as the preference
// "backdoorAllowed" by earlier versions.
#include "Technologies/ModelFields.h"

class TzBackdoorDb {
public:
    static constexpr const char* TypeName = "TzBackdoorDb";
    static const ModelFieldTable<TzBackdoorDb>& Fields();

    /// Schema version this build writes.
    int AppDbSchemaVersion = 1;
    /// Schema version of the stored record.
    int dbSchemaVersion = 0;
    /// The panel opens without the password.
    bool backdoorAllowed = false;
};
