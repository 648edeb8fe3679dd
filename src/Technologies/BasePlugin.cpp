/*
 * Passes a plugin's informational lines to the log while LogEnabled() returns true.
 */
#include "Technologies/BasePlugin.h"

#include "platform/Log.h"

void BasePlugin::LogInfo(std::string_view text) const {
    if (LogEnabled()) eng::Log::Info(text);
}
