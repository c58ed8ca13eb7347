// MiniMap: the route of the section seen from above in a corner of the HUD: the whole road as a white
// line on a dark casing (drawn once into a picture), the part already driven over it in cyan, the finish
// flag, and the player's arrow moved and turned with the car every frame. A drawn line costs a few quads
// a frame; a second camera would draw the scene twice on software GL.
#pragma once

#include "game/track/RoadSample.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

#include <vector>

class Car;

namespace platform {
class GameObject;
class Image;
class Transform;
} // namespace platform

/// Where a point of the road lies on the mini map: north (+Z) up, the route fitted into a square of
/// `size` units with `margin` free on each side, its middle in the middle. Map units, y down.
struct MiniMapProjection {
    float size = 288, margin = 30;
    float scale = 1;
    platform::Vector2 middle; ///< the route's middle (x, z)

    MiniMapProjection() = default;
    MiniMapProjection(const std::vector<RoadSample>& route, float size, float margin);
    platform::Vector2 operator()(const platform::Vector3& world) const;
};

class MiniMap : public platform::Component {
public:
    static constexpr float size = 288;
    /// The driven part is shown by this many pieces along the route.
    static constexpr int pieces = 64;

    /// Builds the map's pictures in `box` (a size x size rect) for `route`, the samples in driving order.
    /// `pictureName` names the cached picture of the route (one per section and direction).
    void Build(platform::Transform& box, std::vector<RoadSample> route, const std::string& pictureName);
    /// Follows `car` from now on.
    void Begin(Car& car);
    /// Back to the start of the route, no car (a restart).
    void Reset();

    /// The sample nearest to the car (searched near the last one), and the pieces lit.
    int Progress() const { return progress; }
    int LitPieces() const { return lit; }
    const MiniMapProjection& Projection() const { return projection; }

    void Update() override;

private:
    void Light(int count);

    std::vector<RoadSample> route;
    MiniMapProjection projection;
    std::vector<platform::Ref<platform::GameObject>> driven;
    std::vector<int> pieceEnds; ///< the sample each piece ends at
    platform::Ref<platform::Transform> arrow;
    platform::Ref<Car> car;
    int progress = 0;
    int lit = 0;
};
