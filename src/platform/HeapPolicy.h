#pragma once
// How the process's allocator hands memory back to the system (glibc).
//
// Left to itself, glibc puts a block of 128 KiB or more in a mapping of its
// own, but raises that threshold to the size of each such block freed (up to
// 32 MiB). After the first texture is let go, every texture, surface and
// sample buffer of the game lands in the heap instead, and the holes the
// caches leave there as they evict stay resident: ten minutes of drawn play
// held twice the memory it used. Configure() keeps the threshold at 128 KiB,
// so big blocks always have their own mappings and are given back when freed.
// Trim() gives back whole free pages inside the heap (small blocks' holes).
#include <cstddef>

namespace eng::HeapPolicy {

/// Blocks of at least this size get a mapping of their own.
inline constexpr std::size_t kMmapThreshold = 128u << 10;

/// Fixes the allocator's settings for a long session. Once per process,
/// before the first big allocation; later calls do nothing. No effect where
/// the allocator is not glibc's (sanitizers, other C libraries).
void Configure();
/// True once Configure() has fixed the settings.
bool Configured();
/// Gives the heap's whole free pages back to the system (every arena's).
/// Takes about half a millisecond on the game's heap.
void Trim();
/// Asks for a Trim() at the end of this frame: a quiet moment, such as a
/// screen change come to rest or a new scene, when what the old screen held
/// has just been freed.
void TrimSoon();
/// Trims if asked since the last call (the application, after drawing);
/// true when it did.
bool TrimIfAsked();
/// Trims done since the start (tests).
int TrimCount();

} // namespace eng::HeapPolicy
