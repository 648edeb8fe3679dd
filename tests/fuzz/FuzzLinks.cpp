// The few symbols the readers name but the fuzz targets never reach: the
// build-time keys (left empty, as before TzKey::ResetToDefaults), the
// current world, which no reader asks for, and the web queue the script
// runner waits on (always idle: no target sends anything). Linking the real ones would pull
// in the whole service layer.
#include "Technologies/TzKey.h"
#include "platform/scene/World.h"
#include "platform/web/Web.h"

std::string TzKey::Sku;
std::string TzKey::IOSAppVersion;
std::string TzKey::AndroidAppVersion;

eng::World* eng::World::Current() { return nullptr; }

size_t eng::Web::Pending() { return 0; }
