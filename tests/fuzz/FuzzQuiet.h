#pragma once
// Fuzz targets log nothing: a million rejected inputs would bury a finding.
#include "platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

inline void Quiet() {
    static const bool s_done = [] {
        eng::Log::SetSink([](eng::LogLevel, const std::string&) {});
        return true;
    }();
    (void)s_done;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzz
