// The combo ring and extra lives. Not built yet: a landing
// scores without a combo step, and no life is earned.
#include "endless/GlassBallInfinity.h"

void GlassBallInfinity::ComboStep(bool) {}
void GlassBallInfinity::GetCombo(bool) {}
void GlassBallInfinity::GetLife() {}
void GlassBallInfinity::checkLife() {}
void GlassBallInfinity::ComboAni() {}
