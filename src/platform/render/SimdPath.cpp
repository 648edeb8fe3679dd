#include "platform/render/SimdPath.h"

#include <algorithm>
#include <atomic>

namespace eng::SimdPath {
namespace {

Path Detect() {
#if defined(__x86_64__) && defined(__GNUC__)
    // The AVX2 loops are compiled for x86-64 with GCC or Clang and run where the processor has it.
    __builtin_cpu_init();  // may run before the constructors that set it up
    if (__builtin_cpu_supports("avx2")) return Path::Avx2;
#endif
#if defined(__SSE2__)
    return Path::Sse2;
#else
    return Path::Scalar;
#endif
}

// Read by the drawing threads too.
std::atomic<Path>& Chosen() {
    static std::atomic<Path> s_path{Best()};
    return s_path;
}

} // namespace

Path Best() {
    static const Path s_best = Detect();
    return s_best;
}

Path Current() { return Chosen().load(std::memory_order_relaxed); }

void Use(Path path) { Chosen().store(std::min(path, Best()), std::memory_order_relaxed); }

} // namespace eng::SimdPath
