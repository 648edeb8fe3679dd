/*
 * Passes the scaled frame step on, so time scale 0 passes 0.
 */
#include "platform/ads/AdDriver.h"

#include "platform/Time.h"
#include "platform/ads/AdSdk.h"

namespace eng {

void AdDriver::Update() { AdSdk::Tick(Time::deltaTime()); }

} // namespace eng
