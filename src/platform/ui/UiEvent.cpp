/*
 * Writes a listener's exception to the error log under its event's name.
 */
#include "platform/ui/UiEvent.h"

#include "platform/Log.h"

#include <string>

namespace eng {

void LogUiListenerFailure(std::string_view event, const std::exception& e) {
    Log::Error(std::string(event) + " listener failed: " + e.what());
}

} // namespace eng
