#pragma once
// Geometry of a partly filled sprite (a UI image's Horizontal, Vertical and
// Radial360 fill modes), built in the quad's own 0..1 space and mapped onto
// its corners, so rotated and sheared quads fill the same way.
#include "platform/render/DrawDefs.h"

#include <vector>

namespace eng {

class SpriteFill {
public:
    /// Replaces `vertices` and `indices` with the triangles of the shown part;
    /// both stay empty when nothing is shown.
    static void Build(const QuadDef& quad, const FillDef& fill, std::vector<Vertex>& vertices,
                      std::vector<int>& indices);
};

} // namespace eng
