/*
 * Ties each member of the tuning records to its JSON key, in tables that nest from TunerDB through
 * its sets down to the global and stage values.
 */
#include "Technologies/TzTuner/TunerDB.h"

const ModelFieldTable<GlobalParameters>& GlobalParameters::Fields() {
    using R = GlobalParameters;
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const auto t = ModelFieldTable<R>().Add("value1", &R::value1).Add("value2", &R::value2);
    return t;
}

const ModelFieldTable<StageParameters>& StageParameters::Fields() {
    using R = StageParameters;
    static const auto t =
        ModelFieldTable<R>().Add("value1", &R::value1).Add("value2", &R::value2).Add("value3", &R::value3);
    return t;
}

const ModelFieldTable<ABSet>& ABSet::Fields() {
    using R = ABSet;
    // Inside ABSet the names GlobalParameters and StageParameters mean these members; the record
    // types of the same names need a leading "::".
    static const auto t = ModelFieldTable<R>()
                              .Add("name", &R::name)
                              .Add("difficultyLevel", &R::difficultyLevel)
                              .Add("description", &R::description)
                              .Add("GlobalParameters", &R::GlobalParameters)
                              .Add("StageParameters", &R::StageParameters);
    return t;
}

const ModelFieldTable<TunerDB>& TunerDB::Fields() {
    using R = TunerDB;
    static const auto t = ModelFieldTable<R>()
                              .Add("tunerVersion", &R::tunerVersion)
                              .Add("tunerName", &R::tunerName)
                              .Add("ABSet", &R::ABSet);
    return t;
}
