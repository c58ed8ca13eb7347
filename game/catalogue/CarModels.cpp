// CarModels: the low-poly car of every model key, built from its authored shape. The body's renderer
// carries the paint slots (primary, then secondary and tertiary when the model has them), then black
// trim, chrome, glass, head lamps and the two rear lamps.
#include "game/catalogue/CarModels.h"

#include "game/catalogue/CarMeshBuilder.h"
#include "game/catalogue/CarModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>

using platform::Color;
using platform::GameObject;
using platform::Material;
using platform::Vector2;
using platform::Vector3;
using Ring = CarMeshBuilder::Ring;

namespace {

/// Parts a model adds to its body.
enum Extra : unsigned {
    wing = 1u << 0,       ///< a rear wing on two uprights
    ducktail = 1u << 1,   ///< a lip rising off the tail
    rallyLamps = 1u << 2, ///< four round lamps in front of the grille
    mudFlaps = 1u << 3,   ///< flaps behind every wheel
    bed = 1u << 4,        ///< an open load bed behind the cabin
    stripes = 1u << 5,    ///< twin stripes over bonnet, roof and deck in the secondary colour
    scoop = 1u << 6,      ///< an air scoop on the bonnet
    splitter = 1u << 7,   ///< a black blade under the front bumper
    roofBar = 1u << 8,    ///< a lamp bar on the roof
    roofVent = 1u << 9,   ///< a small vent on the roof
};

/// A world unit is 2.13 m (the speedometer shows |velocity| x 7.68 as km/h): the models are authored
/// in metres and built in world units, so a 4 m car is under 2 units long.
constexpr float metresPerUnit = 2.13f;

/// The authored shape of one model, in metres (but its wheel radius, in world units as the catalogue
/// gives it): z forward from the middle of the car, y up from the ground, x right. Heights are of the
/// body's top line at the nose, the windscreen base and the tail.
struct Shape {
    const char* key;
    float length, width;
    float wheelRadius; ///< world units: equals the car's catalogue wheel size, which the physics uses
    float clearance;   ///< underside above the ground
    float noseTop, belt, tailTop, roof;
    float screenBase, roofFront, roofBack, rearBase; ///< z of the cabin's corners
    float pillar; ///< where the side glass splits, 0..1 from the front of the roof
    float flare;  ///< bolt-on arch flares standing out of the body side; 0: a slim lip
    float tyreWidth;
    bool secondary, tertiary;
    unsigned extras;
    int popUpDegree;            ///< 0: fixed head lamps
    bool chromeBumpers = false; ///< bumpers in chrome rather than black where there is no tertiary
};

// clang-format off
constexpr Shape shapes[] = {
    // key             length width wheel   clear  nose   belt   tail   roof   screen roofF   roofB   rear    pillar flare  tyre
    {"kite-hatch",     3.7f, 1.65f, 0.17f,  0.13f, 0.52f, 0.64f, 0.64f, 1.16f, 0.8f,  0.12f,  -1.42f, -1.7f,  0.55f, 0,     0.19f,
     true,  false, roofVent, 35},
    {"kite-rallye",    3.7f, 1.7f,  0.17f,  0.16f, 0.54f, 0.66f, 0.66f, 1.18f, 0.8f,  0.12f,  -1.42f, -1.7f,  0.55f, 0.05f, 0.2f,
     true,  true,  rallyLamps | mudFlaps | scoop | roofVent, 0},
    {"kite-cup",       3.7f, 1.75f, 0.17f,  0.11f, 0.5f,  0.63f, 0.63f, 1.14f, 0.8f,  0.12f,  -1.42f, -1.7f,  0.55f, 0.07f, 0.22f,
     true,  true,  stripes | wing | splitter, 0},
    {"ember-coupe",    4.2f, 1.75f, 0.175f, 0.12f, 0.5f,  0.64f, 0.63f, 1.08f, 0.55f, -0.1f,  -0.9f,  -1.35f, 0.62f, 0,     0.2f,
     true,  true,  0, 0},
    {"ember-wide",     4.3f, 1.9f,  0.175f, 0.11f, 0.49f, 0.63f, 0.62f, 1.06f, 0.55f, -0.12f, -0.92f, -1.38f, 0.62f, 0.09f, 0.23f,
     false, true,  ducktail | splitter, 0},
    {"ember-touring",  4.2f, 1.8f,  0.175f, 0.11f, 0.49f, 0.63f, 0.62f, 1.07f, 0.55f, -0.1f,  -0.9f,  -1.35f, 0.62f, 0.04f, 0.21f,
     true,  true,  stripes | splitter | roofVent, 0},
    {"vantor-gt",      4.4f, 1.85f, 0.18f,  0.12f, 0.47f, 0.62f, 0.6f,  1.04f, 0.25f, -0.38f, -1.05f, -1.85f, 0.7f,  0,     0.21f,
     true,  true,  stripes, 0},
    {"vantor-drift",   4.4f, 1.9f,  0.18f,  0.11f, 0.46f, 0.61f, 0.59f, 1.02f, 0.25f, -0.38f, -1.05f, -1.85f, 0.7f,  0.08f, 0.23f,
     true,  false, wing | splitter, 0},
    {"sable-classic",  4.3f, 1.7f,  0.185f, 0.13f, 0.5f,  0.62f, 0.56f, 1.08f, 0.48f, -0.12f, -0.72f, -1.9f,  0.6f,  0,     0.2f,
     false, false, 0, 40, true},
    {"sable-turbo",    4.3f, 1.85f, 0.185f, 0.12f, 0.49f, 0.61f, 0.56f, 1.06f, 0.48f, -0.12f, -0.72f, -1.9f,  0.6f,  0.08f, 0.23f,
     true,  true,  wing, 0},
    {"grizzly-hauler", 5.2f, 2.0f,  0.2f,   0.3f,  0.98f, 1.04f, 1.04f, 1.66f, 1.05f, 0.58f,  -0.45f, -0.52f, 0.5f,  0.06f, 0.26f,
     true,  true,  bed | mudFlaps, 0},
    {"grizzly-ranger", 5.2f, 2.0f,  0.2f,   0.3f,  0.98f, 1.04f, 1.04f, 1.7f,  1.0f,  0.52f,  -2.3f,  -2.45f, 0.28f, 0.06f, 0.26f,
     true,  true,  roofBar | mudFlaps, 0},
    {"corvane-tarmac", 4.5f, 1.8f,  0.18f,  0.12f, 0.52f, 0.66f, 0.66f, 1.12f, 0.62f, 0.0f,   -1.02f, -1.5f,  0.5f,  0.03f, 0.21f,
     true,  true,  wing | splitter, 0},
    {"corvane-stage",  4.5f, 1.85f, 0.18f,  0.16f, 0.55f, 0.68f, 0.68f, 1.14f, 0.62f, 0.0f,   -1.02f, -1.5f,  0.5f,  0.05f, 0.21f,
     true,  false, wing | rallyLamps | mudFlaps | scoop | roofVent, 0},
    {"halcyon-road",   4.6f, 1.9f,  0.19f,  0.11f, 0.4f,  0.56f, 0.64f, 0.96f, 0.85f, 0.1f,   -0.55f, -1.95f, 0.75f, 0,     0.23f,
     true,  true,  0, 0},
    {"halcyon-track",  4.6f, 1.95f, 0.19f,  0.1f,  0.4f,  0.55f, 0.63f, 0.94f, 0.85f, 0.1f,   -0.55f, -1.95f, 0.75f, 0.05f, 0.24f,
     false, true,  wing | splitter, 0},
};
// clang-format on

std::shared_ptr<Material> NewMaterial(const std::string& name, const Color& color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}

/// Body slot numbers; a paint slot the model lacks points at the slot that stands in for it.
struct Slots {
    int primary = 0, secondary = 0, tertiary = 0, dark = 0, chrome = 0, glass = 0, lamp = 0, reverse = 0,
        brake = 0;
};

/// Linear interpolation through key points (z ascending), held flat beyond the ends.
float Profile(const std::vector<Vector2>& keys, float z) {
    if (z <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (z <= keys[i].x) {
            const float t = (z - keys[i - 1].x) / std::max(keys[i].x - keys[i - 1].x, 1e-6f);
            return keys[i - 1].y + t * (keys[i].y - keys[i - 1].y);
        }
    return keys.back().y;
}

/// Builds one model's meshes from its shape.
class CarBuilder {
public:
    CarBuilder(const Shape& s, const Slots& slots) : s(s), slot(slots) {
        l = 0.5f * s.length;
        axleZ = l - 0.75f;
        axleX = 0.5f * s.width - 0.1f;
        side = 0.5f * s.width - (s.flare > 0 ? s.flare : 0.01f);
        archRadius = s.wheelRadius + 0.05f;
        const float tailEdge = s.rearBase <= -l + 0.16f ? s.belt : s.tailTop;
        top = {{-l, tailEdge - 0.07f}, {-l + 0.14f, tailEdge}, {s.rearBase, s.belt},
               {s.screenBase, s.belt}, {l - 0.14f, s.noseTop}, {l, s.noseTop - 0.07f}};
        if (s.rearBase <= -l + 0.16f) top.erase(top.begin() + 1);
    }

    std::shared_ptr<platform::Mesh> Body() {
        LowerBody();
        for (float z : {axleZ, -axleZ})
            for (float x : {-1.0f, 1.0f})
                Flare(x, z);
        Cabin();
        FrontEnd();
        RearEnd();
        Extras();
        return mesh.Build(std::string(s.key) + "-body");
    }

    /// The tyre with a five-spoke rim on both faces; the origin is the wheel centre, x the axle.
    static std::shared_ptr<platform::Mesh> Wheel(const std::string& name, float radius, float width, int tyre,
                                                 int rim) {
        // 16 sides: corners on both the vertical and the horizontal, so the wheel is exactly its radius.
        constexpr int sides = 16;
        CarMeshBuilder wheel;
        const float r = radius, h = 0.5f * width, c = std::min(0.035f, 0.2f * width);
        wheel.Revolve(
            {{-h, 0.64f * r}, {-h, 0.84f * r}, {-h + c, r}, {h - c, r}, {h, 0.84f * r}, {h, 0.64f * r}},
            sides, {tyre, tyre, tyre, tyre, tyre});
        constexpr float tau = 2 * std::numbers::pi_v<float>;
        for (float sgn : {-1.0f, 1.0f}) {
            const Vector3 behind{0, 0, 0};
            auto at = [&](float x, float rr, float a) {
                return Vector3{sgn * x, rr * std::cos(a), rr * std::sin(a)};
            };
            Ring disc;
            for (int i = 0; i < sides; ++i)
                disc.push_back(at(h - 0.05f, 0.64f * r, tau * float(i) / sides));
            wheel.Polygon(disc, tyre, behind);
            for (int i = 0; i < sides; ++i) {
                const float a0 = tau * float(i) / sides, a1 = tau * float(i + 1) / sides;
                wheel.Polygon({at(h - 0.015f, 0.54f * r, a0), at(h - 0.015f, 0.66f * r, a0),
                               at(h - 0.015f, 0.66f * r, a1), at(h - 0.015f, 0.54f * r, a1)},
                              rim, behind);
            }
            for (int i = 0; i < 5; ++i) {
                const float a = tau * float(i) / 5, da = 0.5f * 0.15f * r;
                const Vector3 along{0, std::cos(a), std::sin(a)}, across{0, -std::sin(a), std::cos(a)};
                const Vector3 x{sgn * (h - 0.02f), 0, 0};
                wheel.Polygon({x + along * (0.15f * r) - across * da, x + along * (0.56f * r) - across * da,
                               x + along * (0.56f * r) + across * da, x + along * (0.15f * r) + across * da},
                              rim, behind);
            }
            Ring hub;
            for (int i = 0; i < 5; ++i)
                hub.push_back(at(h - 0.01f, 0.22f * r, tau * (float(i) + 0.5f) / 5));
            wheel.Polygon(hub, rim, behind);
        }
        return wheel.Build(name);
    }

    /// The pop-up lamp pods in the frame of their part (at rest turned -90 degrees about x, so local -y
    /// points forward and local +z up): both pods hang from the part's pivot line, their rear top edge.
    static std::shared_ptr<platform::Mesh> PopUpPods(const std::string& name, float span, int paint, int lamp,
                                                     int dark) {
        CarMeshBuilder pods;
        const float length = 0.3f, height = 0.12f, width = 0.36f;
        for (float x : {-span, span}) {
            const Vector3 center{x, -0.5f * length, -0.5f * height};
            pods.Box(center, {width, length, height}, dark);
            pods.Panel({{x - 0.5f * width, -length, 0},
                        {x + 0.5f * width, -length, 0},
                        {x + 0.5f * width, 0, 0},
                        {x - 0.5f * width, 0, 0}},
                       0, 0.003f, paint, center);
            pods.Panel({{x - 0.5f * width, -length, -height},
                        {x + 0.5f * width, -length, -height},
                        {x + 0.5f * width, -length, 0},
                        {x - 0.5f * width, -length, 0}},
                       0.025f, 0.003f, lamp, center);
        }
        return pods.Build(name);
    }

    float Side() const { return side; }
    float AxleX() const { return axleX; }
    float AxleZ() const { return axleZ; }
    float TopAt(float z) const { return Profile(top, z); }

private:
    /// The body's cross-section at z: a chamfered box from `bottom` to `topY`, `half` wide each side.
    static Ring Section(float z, float half, float bottom, float topY) {
        const float ct = std::min(0.09f, 0.3f * (topY - bottom));
        const float cb = std::min(0.06f, 0.25f * (topY - bottom));
        return {{-(half - cb), bottom, z}, {-half, bottom + cb, z}, {-half, topY - ct, z},
                {-(half - ct), topY, z},   {half - ct, topY, z},    {half, topY - ct, z},
                {half, bottom + cb, z},    {half - cb, bottom, z}};
    }

    float HalfWidthAt(float z) const {
        const float end = std::fabs(z) >= l - 1e-4f ? (z > 0 ? 0.09f : 0.06f) : 0.0f;
        return side - end;
    }

    /// The lower body lofted from tail to nose, with polygonal cut-outs over the wheels.
    void LowerBody() {
        struct Station {
            float z, bottom;
        };
        std::vector<Station> stations{{-l, s.clearance + 0.07f},
                                      {-l + 0.14f, s.clearance},
                                      {l - 0.14f, s.clearance},
                                      {l, s.clearance + 0.07f}};
        for (float key : {s.rearBase, s.screenBase})
            stations.push_back({key, s.clearance});
        for (float centre : {-axleZ, axleZ}) {
            const float ra = archRadius;
            stations.push_back({centre - ra, s.clearance});
            stations.push_back({centre + ra, s.clearance});
            for (int k = 0; k <= 6; ++k) {
                // From the rear edge over the top to the front edge; the ends stand just inside the cut.
                const float angle = std::numbers::pi_v<float> * (1 - float(k) / 6);
                const float c = k == 0 ? -0.995f : (k == 6 ? 0.995f : std::cos(angle));
                const float sn = std::sqrt(std::max(0.0f, 1 - c * c));
                stations.push_back({centre + ra * c, s.wheelRadius + ra * sn});
            }
        }
        std::sort(stations.begin(), stations.end(),
                  [](const Station& a, const Station& b) { return a.z < b.z; });
        std::vector<Ring> rings;
        float lastZ = -1e9f;
        for (const Station& st : stations) {
            // Plain stations that fall inside an arch are dropped: the arch stations shape it.
            bool inArch = false;
            for (float centre : {-axleZ, axleZ})
                if (std::fabs(st.z - centre) < archRadius - 1e-3f && st.bottom <= s.clearance) inArch = true;
            if (inArch || st.z < lastZ + 1e-4f) continue;
            rings.push_back(Section(st.z, HalfWidthAt(st.z), st.bottom, TopAt(st.z)));
            lastZ = st.z;
        }
        const int paint = slot.primary, sill = slot.dark;
        mesh.Loft(rings, {sill, paint, paint, paint, paint, paint, sill, slot.dark}, paint);
    }

    /// An arch flare (or lip) over the wheel at axle z on side x = -1 or 1.
    void Flare(float x, float z) {
        const float inner = side - 0.03f;
        const float outer = s.flare > 0 ? 0.5f * s.width + 0.02f : side + 0.025f;
        const float r0 = archRadius, r1 = archRadius + (s.flare > 0 ? 0.08f : 0.045f);
        const int material = s.flare > 0 ? slot.tertiary : slot.primary;
        std::vector<Ring> rings;
        for (int k = 0; k <= 8; ++k) {
            const float angle = std::numbers::pi_v<float> * (-0.1f + 1.2f * float(k) / 8);
            const float c = std::cos(angle), sn = std::sin(angle);
            auto at = [&](float px, float r) { return Vector3{x * px, s.wheelRadius + r * sn, z + r * c}; };
            rings.push_back({at(inner, r0), at(outer, r0), at(outer, r1), at(inner, r1)});
        }
        mesh.Loft(rings, {material, material, material, material}, material);
    }

    void Cabin() {
        const float baseHalf = side - 0.1f, roofHalf = baseHalf - (s.extras & bed ? 0.08f : 0.17f);
        const float y0 = s.belt - 0.02f, y1 = s.roof;
        const Vector3 fl0{-baseHalf, y0, s.screenBase}, fr0{baseHalf, y0, s.screenBase};
        const Vector3 rl0{-baseHalf, y0, s.rearBase}, rr0{baseHalf, y0, s.rearBase};
        const Vector3 fl1{-roofHalf, y1, s.roofFront}, fr1{roofHalf, y1, s.roofFront};
        const Vector3 rl1{-roofHalf, y1, s.roofBack}, rr1{roofHalf, y1, s.roofBack};
        const Vector3 inside = CarMeshBuilder::Centroid({fl0, fr0, rl0, rr0, fl1, fr1, rl1, rr1});
        const int paint = slot.primary;
        const Ring screen{fl0, fr0, fr1, fl1}, rear{rl0, rr0, rr1, rl1};
        mesh.Polygon(screen, paint, inside);
        mesh.Panel(screen, 0.06f, 0.004f, slot.glass, inside);
        mesh.Polygon(rear, paint, inside);
        mesh.Panel(rear, 0.07f, 0.004f, slot.glass, inside);
        const Ring roof{fl1, fr1, rr1, rl1};
        mesh.Polygon(roof, s.secondary ? slot.secondary : paint, inside);
        for (const auto& [b0, b1, t0, t1] :
             {std::tuple{fl0, rl0, fl1, rl1}, std::tuple{fr0, rr0, fr1, rr1}}) {
            mesh.Polygon({b0, b1, t1, t0}, paint, inside);
            // Two side windows split by the middle pillar; the glass sits above the belt line.
            auto point = [&](float u, float v) {
                const Vector3 bottom = Vector3::LerpUnclamped(b0, b1, u),
                              upper = Vector3::LerpUnclamped(t0, t1, u);
                return Vector3::LerpUnclamped(bottom, upper, v);
            };
            const float lift = 0.04f / std::max(y1 - y0, 0.1f);
            const float uPillar = std::clamp(s.pillar, 0.2f, 0.9f);
            mesh.Panel({point(0, lift), point(uPillar, lift), point(uPillar, 1), point(0, 1)}, 0.05f, 0.004f,
                       slot.glass, inside);
            mesh.Panel({point(uPillar, lift), point(1, lift), point(1, 1), point(uPillar, 1)}, 0.05f, 0.004f,
                       slot.glass, inside);
        }
        // Mirrors at the windscreen's foot.
        for (float x : {-1.0f, 1.0f})
            mesh.Box({x * (baseHalf + 0.05f), s.belt + 0.05f, s.screenBase - 0.1f}, {0.1f, 0.08f, 0.09f},
                     s.tertiary ? slot.tertiary : paint);
    }

    /// Lamps, grille and bumper on the nose's end face.
    void FrontEnd() {
        const float half = HalfWidthAt(l), y0 = s.clearance + 0.07f, y1 = TopAt(l);
        const float z = l + 0.004f;
        const Vector3 inside{0, 0.5f * (y0 + y1), l - 0.5f};
        const float lampTop = y1 - 0.05f, lampBottom = std::max(y0 + 0.1f, lampTop - 0.12f);
        const bool popUp = s.popUpDegree > 0;
        for (float x : {-1.0f, 1.0f}) {
            const float outer = half - 0.05f, inner = half - (popUp ? 0.22f : 0.33f);
            const float bottom = popUp ? lampTop - 0.05f : lampBottom;
            mesh.Polygon({{x * inner, bottom, z},
                          {x * outer, bottom, z},
                          {x * outer, lampTop, z},
                          {x * inner, lampTop, z}},
                         slot.lamp, inside);
        }
        const float grille = half - (popUp ? 0.26f : 0.37f);
        mesh.Polygon({{-grille, lampBottom, z},
                      {grille, lampBottom, z},
                      {grille, lampTop - 0.02f, z},
                      {-grille, lampTop - 0.02f, z}},
                     slot.dark, inside);
        const int bumper = s.tertiary ? slot.tertiary : (s.chromeBumpers ? slot.chrome : slot.dark);
        const float bumperTop = y0 + 0.1f;
        mesh.Box({0, 0.5f * (s.clearance + 0.03f + bumperTop), l + 0.02f},
                 {2 * half + 0.04f, bumperTop - s.clearance - 0.03f, 0.12f}, bumper);
        mesh.Polygon({{-0.5f * half, s.clearance + 0.06f, l + 0.084f},
                      {0.5f * half, s.clearance + 0.06f, l + 0.084f},
                      {0.5f * half, bumperTop - 0.04f, l + 0.084f},
                      {-0.5f * half, bumperTop - 0.04f, l + 0.084f}},
                     slot.dark, inside);
        if (s.extras & splitter)
            mesh.Box({0, s.clearance - 0.01f, l + 0.03f}, {2 * half + 0.1f, 0.03f, 0.24f}, slot.dark);
        if (s.extras & rallyLamps)
            for (float x : {-0.45f, -0.18f, 0.18f, 0.45f}) {
                mesh.Prism({x * half / 0.75f, bumperTop + 0.08f, l + 0.06f}, Vector3::forward, 0.075f, 0.07f,
                           10, slot.dark, slot.lamp);
            }
    }

    /// Rear lamps, bumper and panel on the tail's end face.
    void RearEnd() {
        const float half = HalfWidthAt(-l), y0 = s.clearance + 0.07f, y1 = TopAt(-l);
        const float z = -l - 0.004f;
        const Vector3 inside{0, 0.5f * (y0 + y1), -l + 0.5f};
        const float lampTop = y1 - 0.05f, lampBottom = std::max(y0 + 0.12f, lampTop - 0.12f);
        for (float x : {-1.0f, 1.0f}) {
            mesh.Polygon({{x * (half - 0.05f), lampBottom, z},
                          {x * (half - 0.3f), lampBottom, z},
                          {x * (half - 0.3f), lampTop, z},
                          {x * (half - 0.05f), lampTop, z}},
                         slot.brake, inside);
            mesh.Polygon({{x * (half - 0.31f), lampBottom, z},
                          {x * (half - 0.42f), lampBottom, z},
                          {x * (half - 0.42f), lampTop, z},
                          {x * (half - 0.31f), lampTop, z}},
                         slot.reverse, inside);
        }
        mesh.Polygon({{-(half - 0.44f), lampBottom, z},
                      {half - 0.44f, lampBottom, z},
                      {half - 0.44f, lampTop, z},
                      {-(half - 0.44f), lampTop, z}},
                     slot.dark, inside);
        const int bumper = s.tertiary ? slot.tertiary : (s.chromeBumpers ? slot.chrome : slot.dark);
        const float bumperTop = y0 + 0.1f;
        mesh.Box({0, 0.5f * (s.clearance + 0.03f + bumperTop), -l - 0.02f},
                 {2 * half + 0.04f, bumperTop - s.clearance - 0.03f, 0.12f}, bumper);
    }

    void Extras() {
        const unsigned e = s.extras;
        const int trim = s.tertiary ? slot.tertiary : slot.dark;
        if (e & stripes) {
            // Twin stripes laid on the bonnet, the roof and the tail deck.
            auto strip = [&](float z0, float z1, float y0, float y1, float x) {
                const Vector3 up{0, 1, 0};
                mesh.Polygon(
                    {{x - 0.09f, y0, z0}, {x + 0.09f, y0, z0}, {x + 0.09f, y1, z1}, {x - 0.09f, y1, z1}},
                    slot.secondary, Vector3{x, std::min(y0, y1), 0.5f * (z0 + z1)} - up);
            };
            for (float x : {-0.16f, 0.16f}) {
                strip(s.screenBase + 0.02f, l - 0.15f, TopAt(s.screenBase + 0.02f) + 0.004f,
                      TopAt(l - 0.15f) + 0.004f, x);
                strip(-l + 0.15f, s.rearBase - 0.02f, TopAt(-l + 0.15f) + 0.004f,
                      TopAt(s.rearBase - 0.02f) + 0.004f, x);
            }
        }
        if (e & scoop) {
            const float z = 0.5f * (s.screenBase + l) - 0.1f, y = TopAt(z);
            std::vector<Ring> rings;
            for (float x : {-0.28f, 0.28f})
                rings.push_back(
                    {{x, y - 0.02f, z + 0.25f}, {x, y + 0.07f, z - 0.15f}, {x, y - 0.02f, z - 0.2f}});
            mesh.Loft(rings, {trim, trim, trim}, trim);
            mesh.Polygon({{-0.24f, y - 0.0f, z - 0.149f},
                          {0.24f, y - 0.0f, z - 0.149f},
                          {0.24f, y + 0.055f, z - 0.149f},
                          {-0.24f, y + 0.055f, z - 0.149f}},
                         slot.dark, {0, y, z});
        }
        if (e & roofVent) {
            const float z = 0.5f * (s.roofFront + s.roofBack);
            std::vector<Ring> rings;
            for (float x : {-0.18f, 0.18f})
                rings.push_back({{x, s.roof - 0.01f, z + 0.2f},
                                 {x, s.roof + 0.06f, z - 0.1f},
                                 {x, s.roof - 0.01f, z - 0.12f}});
            mesh.Loft(rings, {s.secondary ? slot.secondary : slot.primary, slot.dark, slot.dark},
                      s.secondary ? slot.secondary : slot.primary);
        }
        if (e & ducktail) {
            const float z = -l + 0.02f, y = TopAt(-l + 0.1f);
            std::vector<Ring> rings;
            for (float x : {-(side - 0.1f), side - 0.1f})
                rings.push_back({{x, y - 0.02f, z + 0.35f}, {x, y + 0.08f, z}, {x, y - 0.04f, z}});
            mesh.Loft(rings, {slot.primary, slot.primary, slot.primary}, slot.primary);
        }
        if (e & wing) {
            const float z = -l + 0.22f, deck = TopAt(z), y = deck + 0.26f, span = side - 0.06f;
            const int blade = s.secondary ? slot.secondary : trim;
            for (float x : {-0.45f, 0.45f})
                mesh.Box({x, 0.5f * (deck + y), z + 0.02f}, {0.04f, y - deck + 0.02f, 0.12f}, slot.dark);
            std::vector<Ring> rings;
            for (float x : {-span, span})
                rings.push_back({{x, y, z + 0.16f},
                                 {x, y + 0.05f, z + 0.06f},
                                 {x, y + 0.045f, z - 0.16f},
                                 {x, y - 0.01f, z - 0.05f}});
            mesh.Loft(rings, {blade, blade, blade, blade}, blade);
            for (float x : {-span, span})
                mesh.Box({x, y + 0.01f, z}, {0.02f, 0.16f, 0.38f}, trim);
        }
        if (e & mudFlaps)
            for (float z : {axleZ, -axleZ})
                for (float x : {-axleX, axleX})
                    mesh.Box({x, 0.5f * (0.05f + s.wheelRadius + 0.1f), z - archRadius - 0.03f},
                             {s.tyreWidth + 0.02f, s.wheelRadius + 0.05f, 0.02f}, slot.dark);
        if (e & bed) {
            // Side walls and tailgate on the body's top, a black floor between them.
            const float zFront = s.rearBase - 0.02f, zBack = -l + 0.01f, y0 = s.belt - 0.08f,
                        y1 = s.belt + 0.28f;
            for (float x : {-1.0f, 1.0f})
                mesh.Box({x * (side - 0.035f), 0.5f * (y0 + y1), 0.5f * (zFront + zBack)},
                         {0.07f, y1 - y0, zFront - zBack}, slot.primary);
            mesh.Box({0, 0.5f * (y0 + y1), zBack + 0.035f}, {2 * side - 0.14f, y1 - y0, 0.07f}, slot.primary);
            mesh.Box({0, s.belt + 0.004f, 0.5f * (zFront + zBack)}, {2 * side - 0.14f, 0.01f, zFront - zBack},
                     slot.dark);
            // A rail on the walls in the trim colour.
            for (float x : {-1.0f, 1.0f})
                mesh.Box({x * (side - 0.035f), y1 + 0.015f, 0.5f * (zFront + zBack)},
                         {0.08f, 0.03f, zFront - zBack}, trim);
        }
        if (e & roofBar) {
            const float z = s.roofFront - 0.12f, y = s.roof + 0.09f;
            const float half = side - 0.28f;
            mesh.Box({0, y, z}, {2 * half, 0.05f, 0.06f}, slot.dark);
            for (float x : {-1.0f, 1.0f})
                mesh.Box({x * (half - 0.05f), s.roof + 0.04f, z}, {0.05f, 0.08f, 0.08f}, slot.dark);
            for (float x : {-0.6f, -0.2f, 0.2f, 0.6f})
                mesh.Prism({x * half, y + 0.08f, z + 0.02f}, Vector3::forward, 0.07f, 0.08f, 10, slot.dark,
                           slot.lamp);
            // A rack over the rear roof.
            const float z0 = s.roofBack + 0.15f, z1 = s.roofFront - 0.35f;
            for (float x : {-1.0f, 1.0f})
                mesh.Box({x * (half - 0.05f), s.roof + 0.05f, 0.5f * (z0 + z1)}, {0.04f, 0.04f, z1 - z0},
                         trim);
            for (float zz : {z0 + 0.2f, 0.5f * (z0 + z1), z1 - 0.2f})
                mesh.Box({0, s.roof + 0.05f, zz}, {2 * half - 0.1f, 0.03f, 0.04f}, trim);
        }
    }

    const Shape& s;
    Slots slot;
    CarMeshBuilder mesh;
    std::vector<Vector2> top; ///< the body's top line: (z, height)
    float l = 0, axleZ = 0, axleX = 0, side = 0, archRadius = 0;
};

/// `shape` in metres throughout, for the builders.
Shape InMetres(Shape shape) {
    shape.wheelRadius *= metresPerUnit;
    return shape;
}

/// `mesh` shrunk from metres to world units.
std::shared_ptr<platform::Mesh> InUnits(std::shared_ptr<platform::Mesh> mesh) {
    std::vector<Vector3> positions = mesh->vertices();
    for (Vector3& p : positions)
        p = p / metresPerUnit;
    mesh->SetVertices(std::move(positions));
    return mesh;
}

/// One model: its template and the shared materials all its instances use. Built in metres from
/// its shape, kept in world units.
struct Entry {
    explicit Entry(const Shape& s)
        : shape(InMetres(s)), prefab(s.key, [this](GameObject& root) { Build(root); }) {
        paintwork.primary = NewMaterial(std::string(s.key) + "-paint", Color(0.8f, 0.1f, 0.1f));
        if (s.secondary) paintwork.secondary = NewMaterial(std::string(s.key) + "-roof", Color::white);
        if (s.tertiary) paintwork.tertiary = NewMaterial(std::string(s.key) + "-trim", Color::gray);
        dark = NewMaterial("car-dark", Color(0.05f, 0.05f, 0.06f));
        chrome = NewMaterial("car-chrome", Color(0.72f, 0.74f, 0.77f));
        glass = NewMaterial("car-glass", Color(0.09f, 0.12f, 0.17f));
        lamp = NewMaterial("car-headlamp", Color(0.95f, 0.94f, 0.85f));
        lamp->EnableKeyword("_EMISSION");
        lamp->SetColor("_EmissionColor", Color(0.45f, 0.44f, 0.36f));
        tyre = NewMaterial("car-tyre", Color(0.08f, 0.08f, 0.08f));
        reverse = NewMaterial(std::string(s.key) + "-reverse", Color(0.8f, 0.8f, 0.8f));
        reverse->SetColor("_EmissionColor", Color::white);
        brake = NewMaterial(std::string(s.key) + "-brake", Color(0.5f, 0.05f, 0.05f));
        brake->SetColor("_EmissionColor", Color::red);
    }

    /// The body slots in paint order (absent paint skipped), then trim, chrome, glass and lamps.
    std::vector<std::shared_ptr<Material>> BodyMaterials(Slots& slots) const {
        std::vector<std::shared_ptr<Material>> list{paintwork.primary};
        auto add = [&](const std::shared_ptr<Material>& m) {
            list.push_back(m);
            return int(list.size()) - 1;
        };
        slots.primary = 0;
        slots.secondary = paintwork.secondary ? add(paintwork.secondary) : 0;
        slots.tertiary = paintwork.tertiary ? add(paintwork.tertiary) : -1;
        slots.dark = add(dark);
        if (slots.tertiary < 0) slots.tertiary = slots.dark;
        slots.chrome = add(chrome);
        slots.glass = add(glass);
        slots.lamp = add(lamp);
        slots.reverse = add(reverse);
        slots.brake = add(brake);
        return list;
    }

    void BuildMeshes() {
        if (bodyMesh) return;
        Slots slots;
        bodyMaterials = BodyMaterials(slots);
        CarBuilder car(shape, slots);
        bodyMesh = InUnits(car.Body());
        axleX = car.AxleX() / metresPerUnit;
        axleZ = car.AxleZ() / metresPerUnit;
        wheelRadius = shape.wheelRadius / metresPerUnit;
        podAt = Vector3{0, car.TopAt(0.5f * shape.length - 0.45f) - 0.01f, 0.5f * shape.length - 0.45f} /
                metresPerUnit;
        rim = shape.tertiary && shape.flare > 0 ? paintwork.tertiary : chrome;
        wheelMesh = InUnits(
            CarBuilder::Wheel(std::string(shape.key) + "-wheel", shape.wheelRadius, shape.tyreWidth, 0, 1));
        if (shape.popUpDegree > 0)
            podMesh =
                InUnits(CarBuilder::PopUpPods(std::string(shape.key) + "-pods", car.Side() - 0.3f, 0, 1, 2));
    }

    void Build(GameObject& root) {
        BuildMeshes();
        const Shape& s = shape;
        CarModel& model = root.AddComponent<CarModel>();
        // The body collider is the box around the body mesh.
        model.collider = &root.AddComponent<platform::BoxCollider>();
        model.collider->size = bodyMesh->bounds().size();
        model.collider->center = bodyMesh->bounds().center;

        GameObject& bodyObject = GameObject::Create("Body", &root.transform());
        bodyObject.AddComponent<platform::MeshFilter>(bodyMesh);
        auto& bodyRenderer = bodyObject.AddComponent<platform::MeshRenderer>();
        bodyRenderer.SetSharedMaterials(bodyMaterials);
        model.body = &bodyObject.transform();
        model.renderers.push_back(&bodyRenderer);
        model.reverseLights = reverse;
        model.brakeLights = brake;

        const Vector3 axles[4] = {{-axleX, wheelRadius, axleZ},
                                  {axleX, wheelRadius, axleZ},
                                  {-axleX, wheelRadius, -axleZ},
                                  {axleX, wheelRadius, -axleZ}};
        for (int k = 0; k < 4; ++k) {
            // The wheel's origin is its centre and its x axis the axle, so the wheel pose drives it as is.
            GameObject& wheel = GameObject::Create("Wheel" + std::to_string(k), &root.transform());
            wheel.transform().SetLocalPosition(axles[k]);
            wheel.AddComponent<platform::MeshFilter>(wheelMesh);
            auto& renderer = wheel.AddComponent<platform::MeshRenderer>();
            renderer.SetSharedMaterials({tyre, rim});
            model.renderers.push_back(&renderer);
            model.wheels.push_back(&wheel.transform());
        }

        if (s.popUpDegree > 0) {
            // The part's name carries its opening angle in its last two digits; it pivots on the pods'
            // rear top edge and rests turned -90 degrees about x.
            GameObject& part =
                GameObject::Create("PopUpLight" + std::to_string(s.popUpDegree), &root.transform());
            part.transform().SetLocalPosition(podAt);
            part.transform().SetLocalRotation(platform::Quaternion::Euler(-90, 0, 0));
            part.AddComponent<platform::MeshFilter>(podMesh);
            auto& renderer = part.AddComponent<platform::MeshRenderer>();
            renderer.SetSharedMaterials({paintwork.primary, lamp, dark});
            model.renderers.push_back(&renderer);
            model.light = CarModel::Light(part.transform());
        }

        // The ghost's own copies, one per shared material name.
        for (const auto& m : {paintwork.primary, paintwork.secondary, paintwork.tertiary, dark, chrome, glass,
                              lamp, tyre, reverse, brake})
            if (m) model.temporaryMaterials.push_back(std::make_shared<Material>(*m));
    }

    Shape shape;
    platform::Prefab prefab;
    Paintwork paintwork;
    std::shared_ptr<Material> dark, chrome, glass, lamp, tyre, reverse, brake, rim;
    std::vector<std::shared_ptr<Material>> bodyMaterials;
    std::shared_ptr<platform::Mesh> bodyMesh, wheelMesh, podMesh;
    float axleX = 0, axleZ = 0, wheelRadius = 0; ///< world units
    Vector3 podAt;                               ///< the pop-up light's pivot, world units
};

std::map<std::string, std::unique_ptr<Entry>, std::less<>>& Entries() {
    static std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries = [] {
        std::map<std::string, std::unique_ptr<Entry>, std::less<>> built;
        for (const Shape& s : shapes)
            built.emplace(s.key, std::make_unique<Entry>(s));
        return built;
    }();
    return entries;
}

} // namespace

const platform::Prefab* CarModels::Find(std::string_view key) {
    auto& entries = Entries();
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second->prefab;
}

Paintwork CarModels::PaintworkOf(std::string_view key) {
    auto& entries = Entries();
    const auto found = entries.find(key);
    return found == entries.end() ? Paintwork{} : found->second->paintwork;
}

const std::vector<std::string>& CarModels::Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (const Shape& s : shapes)
            all.emplace_back(s.key);
        return all;
    }();
    return keys;
}
