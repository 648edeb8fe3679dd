/*
 * Lists the record's three fields under their stored names; the table is built on the first call
 * and shared afterwards.
 */
#include "Technologies/TzBackdoor/TzBackdoorDb.h"

const ModelFieldTable<TzBackdoorDb>& TzBackdoorDb::Fields() {
    using R = TzBackdoorDb;
    static const auto t = ModelFieldTable<R>()
                              .Add("AppDbSchemaVersion", &R::AppDbSchemaVersion)
                              .Add("dbSchemaVersion", &R::dbSchemaVersion)
                              .Add("backdoorAllowed", &R::backdoorAllowed);
    return t;
}
