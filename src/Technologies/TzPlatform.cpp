#include "Technologies/TzPlatform.h"

#include "platform/device/Device.h"

#include <array>
#include <clocale>
#include <cstdlib>

bool TzPlatform::IsEditor = false;
bool TzPlatform::IsIOS = false;
bool TzPlatform::IsAndroid = true;
std::string TzPlatform::s_Name = [] {
    std::string name = "Unknown Device";
    name = "Android";
    return name;
}();

bool TzPlatform::IsRAMLessThan1G() {
    static const std::array<const char*, 6> kSmall = {"iPod1,1", "iPod2,1", "iPhone1,1", "iPhone1,2", "iPhone2,1", "iPad1,1"};
    for (const char* m : kSmall)
        if (DeviceName() == m) return true;
    return false;
}

std::string TzPlatform::LanguageName() { return eng::Device::Language(); }
