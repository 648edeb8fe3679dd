#include "platform/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng::HeapPolicy {
namespace {
bool s_configured = false;
bool s_trimAsked = false;
int s_trims = 0;
} // namespace

void Configure() {
    if (s_configured) return;
#if defined(__GLIBC__)
    // Setting the threshold also stops glibc from moving it (and the trim
    // threshold with it); the trim threshold stays at its default, 128 KiB.
    s_configured = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMmapThreshold)) == 1;
#endif
}

bool Configured() { return s_configured; }

void Trim() {
    ++s_trims;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void TrimSoon() { s_trimAsked = true; }

bool TrimIfAsked() {
    if (!s_trimAsked) return false;
    s_trimAsked = false;
    Trim();
    return true;
}

int TrimCount() { return s_trims; }

} // namespace eng::HeapPolicy
