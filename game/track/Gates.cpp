/*
 * Builds the arch from boxes for posts, feet and beam, then tiles the banner with small quads, all
 * in one builder, and returns the mesh. The finish flag changes the colours and the mesh's name,
 * not the shape.
 */
#include "game/track/Gates.h"

#include "game/track/FlatMeshBuilder.h"
#include "platform/render/Mesh.h"

using platform::Color32;
using platform::Vector3;

namespace Gates {

std::shared_ptr<platform::Mesh> Arch(bool finish) {
    FlatMeshBuilder b;
    constexpr Color32 postColor{232, 234, 238}, dark{26, 28, 32}, white{246, 246, 242}, accent{255, 91, 31},
        accentLip{185, 53, 10};
    for (float side : {-1.0f, 1.0f}) {
        // The post starts a unit below the road and is 6.25 high, so it ends at 5.25, level with
        // the top of the beam.
        b.Box({side * postOffset, -1.0f, 0}, 0, 0.42f, top + 1.0f + 0.35f, 0.42f, postColor);
        b.Box({side * postOffset, -1.0f, 0}, 0, 0.5f, 1.6f, 0.5f, finish ? dark : accentLip);
    }
    b.Box({0, top, 0}, 0, 2 * postOffset + 0.42f, 0.35f, 0.4f, postColor);
    // The banner under the beam, both faces.
    const float half = postOffset - 0.21f, y0 = bannerBottom, y1 = top;
    constexpr int across = 16, rows = 3;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < across; ++c) {
            const float x0 = -half + 2 * half * float(c) / across,
                        x1 = -half + 2 * half * float(c + 1) / across;
            const float v0 = y0 + (y1 - y0) * float(r) / rows, v1 = y0 + (y1 - y0) * float(r + 1) / rows;
            Color32 color = accent;
            if (finish)
                color = (r + c) % 2 ? dark : white;
            else if (r == 1)
                color = white;
            // The outward vector follows the sign of face, so one corner order serves both sides
            // and QuadFacing turns the one that would face inwards.
            for (float face : {-0.03f, 0.03f}) {
                const Vector3 a{x0, v0, face}, bb{x0, v1, face}, cc{x1, v1, face}, d{x1, v0, face};
                b.QuadFacing(a, bb, cc, d, {0, 0, face}, color);
            }
        }
    return b.Build(finish ? "FinishGate" : "StartGate");
}

} // namespace Gates
