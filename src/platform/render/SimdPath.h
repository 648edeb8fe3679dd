#pragma once
// The instruction set the pixel loops of SoftBlit and SoftStretch run on.
// They take the widest the build and the processor have, and finish each
// row on the narrower ones; a test narrows them so that every loop is held
// against SDL over whole rows on any machine.
namespace eng::SimdPath {

enum class Path { Scalar, Sse2, Avx2 };

/// The widest path of this build on this processor.
Path Best();
/// The path the loops take: Best() unless a test narrowed it.
Path Current();
/// Narrows the loops to `path` (one wider than Best() is taken as Best()).
/// For tests; call it between draws, not during one.
void Use(Path path);

} // namespace eng::SimdPath
