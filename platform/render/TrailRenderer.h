// TrailRenderer: a ribbon left behind by a moving object (the tyre trails). While emitting, a point is
// added each time the object has moved minVertexDistance from the last one; points fade out and go after
// `time` seconds of game time. Width and colour run from the newest point (0) to the oldest (1).
#pragma once

#include "platform/math/Vector3.h"
#include "platform/render/AnimationCurve.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderable.h"

#include <deque>
#include <memory>

namespace platform {

enum class LineAlignment {
    View,       ///< the ribbon turns to face the camera
    TransformZ, ///< the ribbon's face looks along the object's +Z (turn the object to lay it flat)
};

class TrailRenderer : public Renderable {
public:
    TrailRenderer();

    /// Seconds (scaled game time) a point lives.
    float time = 5;
    /// World units at the newest and the oldest end (blended by age); widthCurve, when it has keys,
    /// replaces the blend (evaluated at 0..1 of age, times widthMultiplier).
    float startWidth = 1;
    float endWidth = 1;
    AnimationCurve widthCurve;
    float widthMultiplier = 1;
    /// Colour and alpha by age, 0..1 (multiplied by the material's colour).
    ColorGradient colorGradient;
    /// World units the object must move before a new point is added.
    float minVertexDistance = 0.1f;
    /// While false no points are added; the ones there keep fading.
    bool emitting = true;
    LineAlignment alignment = LineAlignment::View;

    /// Points the trail holds now (oldest first).
    int positionCount() const { return int(points.size()); }
    Vector3 GetPosition(int index) const { return points[std::size_t(index)].position; }
    /// Drops every point.
    void Clear();
    /// Adds a point at `position` now, as if the object had passed there.
    void AddPosition(const Vector3& position);

    /// The object's world position and +Z for this frame, handed in by an owner that has them at little
    /// cost (the car places its tyre marks from its body's matrix): the points made this frame, and the
    /// moving head, take them instead of reading the transform through its parents. Good for the frame it
    /// is set in only.
    void SetWorldPose(const Vector3& position, const Vector3& forward);

    Bounds bounds() const override;
    void CollectDraws(std::vector<DrawItem>& out, int order) override;

    void LateUpdate() override;
    void OnEnable() override;

private:
    struct Point {
        Vector3 position;
        Vector3 facing;   ///< the object's +Z when the point was made (TransformZ alignment)
        double birth;     ///< Time::timeAsDouble() when it was made
        bool startsStrip; ///< not joined to the point before (emitting paused in between)
    };
    float WidthAt(float age01) const;
    /// Where the object is and where its +Z points now: SetWorldPose's this frame, else the transform's.
    Vector3 HeadPosition() const;
    Vector3 HeadForward() const;
    void Expire(double now);
    void Add(const Vector3& position, const Vector3& facing, double now);
    void Rebuild(double now);

    std::deque<Point> points;
    bool joinNext = false; ///< the next point continues the last strip
    bool geometryDirty = true;
    double builtAt = -1; ///< the game time the geometry was built for (ages change every frame)
    std::shared_ptr<Mesh> mesh;
    Vector3 posedPosition, posedForward; ///< SetWorldPose's, for the frame `posedFrame`
    int posedFrame = -1;
};

} // namespace platform
