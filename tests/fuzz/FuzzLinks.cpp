// The few symbols the readers name but the fuzz targets never reach: the
// build-time keys (left empty, as before TzKey::ResetToDefaults) and the
// current world, which no reader asks for. Linking the real ones would pull
// in the whole service layer.
#include "Technologies/TzKey.h"
#include "platform/scene/World.h"

std::string TzKey::Sku;
std::string TzKey::IOSAppVersion;
std::string TzKey::AndroidAppVersion;

eng::World* eng::World::Current() { return nullptr; }
