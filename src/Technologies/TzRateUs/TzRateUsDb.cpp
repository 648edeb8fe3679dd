/*
 * Ties the members of the rating record to the JSON keys they are stored under, in one table that
 * is handed out by reference.
 */
#include "Technologies/TzRateUs/TzRateUsDb.h"

const ModelFieldTable<TzRateUsDb>& TzRateUsDb::Fields() {
    using R = TzRateUsDb;
    // Built on the first call and shared by later ones; the language guarantees a single
    // initialisation even if threads race. A new member needs an entry here as well, at the place
    // its key should take in the JSON. The strings are the stored names, so changing one separates
    // the member from values already saved.
    static const auto t = ModelFieldTable<R>()
                              .Add("TzRateUsDbDsVersion", &R::TzRateUsDbDsVersion)
                              .Add("incentPromptedCount", &R::incentPromptedCount)
                              .Add("incentLastPromptedAppTimeSeconds", &R::incentLastPromptedAppTimeSeconds)
                              .Add("incentRatedCount", &R::incentRatedCount)
                              .Add("incentLastRatedAppTimeSeconds", &R::incentLastRatedAppTimeSeconds)
                              .Add("nonincentPromptedCount", &R::nonincentPromptedCount)
                              .Add("nonincentLastPromptedAppTimeSeconds", &R::nonincentLastPromptedAppTimeSeconds)
                              .Add("nonincentRatedCount", &R::nonincentRatedCount)
                              .Add("nonincentLastRatedAppTimeSeconds", &R::nonincentLastRatedAppTimeSeconds)
                              .Add("numOfFeedback", &R::numOfFeedback)
                              .Add("numOfFeedbackPrompt", &R::numOfFeedbackPrompt)
                              .Add("isPendingThankYou", &R::isPendingThankYou)
                              .Add("comments", &R::comments)
                              .Add("numOfPendingFeedbacksToServer", &R::numOfPendingFeedbacksToServer);
    return t;
}
