// The bot driver on test roads on the real car physics.
#include "BotRoads.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace bottest;

namespace {

TEST(TestRoadsTest, KeepClearOfThemselves) {
    for (const TestRoad& road : TestRoads()) {
        const std::vector<RoadSample> line = LayRoad(road.pieces);
        EXPECT_GT(Clearance(line, 30), 2 * ribbonHalfWidth + 2) << road.name;
        std::printf("%s: %.0f u, drop %.1f\n", road.name, line.back().distance,
                    line.front().position.y - line.back().position.y);
    }
}

} // namespace

TEST(BotProbe, Probe) {
    cartest::FreshEngine();
    Preference::brakingAssistance = Preference::BrakingAssistance::Disabled;
    Info::freeRide = false;
    const char* road = std::getenv("PROBE_ROAD") ? std::getenv("PROBE_ROAD") : "sweeps";
    const char* key = std::getenv("PROBE_CAR") ? std::getenv("PROBE_CAR") : "Ember";
    std::vector<Piece> pieces = NamedRoad(road).pieces;
    if (std::getenv("PROBE_FLAT")) for (Piece& p : pieces) p.grade = 0;
    std::vector<RoadSample> line = LayRoad(pieces);
    if (std::getenv("PROBE_NOBANK")) for (RoadSample& s : line) s.bank = 0;
    if (std::getenv("PROBE_UP") && *std::getenv("PROBE_UP")) line = Reversed(line);
    const int every = std::getenv("PROBE_EVERY") ? std::atoi(std::getenv("PROBE_EVERY")) : 5;
    BotSettings settings;
    auto env = [](const char* name, float& v) { if (const char* e = std::getenv(name)) v = float(std::atof(e)); };
    env("B_GRIP", settings.lateralGrip);
    env("B_BRAKE", settings.braking);
    env("B_LA", settings.lookAheadMin);
    env("B_LAT", settings.lookAheadTime);
    env("B_PANIC", settings.panicMargin);
    env("B_STRAIGHT", settings.straightenBelow);
    env("B_REACT", settings.reactionTime);
    env("B_RESERVE", settings.steerReserve);
    env("B_TB", settings.turnBase);
    env("B_TV", settings.turnPerSpeed);
    Drive d = DriveLine(line, key, 20000, 0, [&](const BotDriver& bot, const Car& car) {
        static int n = 0;
        if (n++ % every == 0)
            std::printf("%4d s %6.1f lat %5.2f k %6.3f v %5.2f plan %5.2f g%d b%d st %5.2f wa %6.2f dr %d %.2f slip %4.0f\n", n, bot.Progress(),
                        bot.LateralOffset(), line[std::min(line.size()-1, std::size_t(bot.Progress()/0.5f))].curvature, car.Speed()/7.68f, bot.PlannedSpeed(bot.Progress()), bot.Gas(), bot.Brake(),
                        bot.WheelRotation(), car.readyWheelsAngle, car.IsDrifting(), car.stiffnessStrength, cartest::BodySlip(car));
    }, settings);
    std::printf("finished %d %.2f s max %.2f low %.2f\n", d.finished, d.Seconds(), d.maxLateral, d.lowest);
}

TEST(BotProbe, Circle) {
    const char* key = std::getenv("PROBE_CAR") ? std::getenv("PROBE_CAR") : "Ember";
    for (float lock : {1.0f, 0.7f})
    for (float v : {4.0f, 8.0f, 12.0f, 16.0f, 20.0f}) {
        cartest::FreshEngine();
        Preference::brakingAssistance = Preference::BrakingAssistance::Disabled;
        Info::freeRide = false;
        {
            const char* mesh = std::getenv("PROBE_MESH");
            cartest::CarScene scene(key, {0, 0.1f, 0}, mesh ? platform::Vector3{0.01f, 0.01f, 0.01f} : platform::Vector3{4000, 1, 4000});
            if (mesh) {
                const float cx = 5, cz = float(std::atof(mesh));
                std::vector<platform::Vector3> g; std::vector<std::uint32_t> c;
                const int nx = int(600 / cx), nz = int(600 / cz);
                for (int j = 0; j <= nz; ++j) for (int i = 0; i <= nx; ++i) g.push_back({-300 + float(i) * cx, 0, -300 + float(j) * cz});
                for (int j = 0; j < nz; ++j) for (int i = 0; i < nx; ++i) { auto a = std::uint32_t(j * (nx + 1) + i), b = a + std::uint32_t(nx + 1), cc = a + 1, d = b + 1; for (auto k : {a, b, cc, cc, b, d}) c.push_back(k); }
                platform::GameObject::Create("G").AddComponent<platform::MeshCollider>().SetMesh(std::move(g), std::move(c));
            }
            cartest::RunSteps(40);
            scene.Begin();
            scene.car->AddAssistance();
            Car& car = *scene.car;
            car.PressGas(true);
            while (car.Speed() / 7.68f < v) cartest::RunSteps(1);
            car.RotateWheel(lock);
            float yaw = 0, speed = 0; int n = 0;
            float slip = 0;
            for (int i = 0; i < 600; ++i) {
                car.PressGas(car.Speed() / 7.68f < v);
                cartest::RunSteps(1);
                if (i > 300) { yaw += scene.body->angularVelocity().y; speed += car.Speed() / 7.68f; slip += cartest::BodySlip(car); ++n; }
            }
            yaw /= float(n); speed /= float(n); slip /= float(n);
            std::printf("lock %.1f v %5.1f held %5.2f yaw %.3f R %6.2f alat %5.2f slip %4.1f steer %.2f\n", lock, v, speed, yaw, speed / yaw, speed * yaw, slip, car.readyWheelsAngle);
        }
        platform::MainLoop::Reset();
        platform::PhysicsWorld::Reset();
    }
}

TEST(BotProbe, Braking) {
    const char* key = std::getenv("PROBE_CAR") ? std::getenv("PROBE_CAR") : "Ember";
    cartest::FreshEngine();
    Preference::brakingAssistance = Preference::BrakingAssistance::Disabled;
    Info::freeRide = false;
    cartest::CarScene scene(key, {0, 0.1f, 0}, {4000, 1, 4000});
    cartest::RunSteps(40);
    scene.Begin();
    scene.car->AddAssistance();
    Car& car = *scene.car;
    car.PressGas(true);
    while (car.Speed() / 7.68f < 22) cartest::RunSteps(1);
    car.PressGas(false);
    car.PressBrake(true);
    float last = car.Speed() / 7.68f;
    for (int i = 0; i < 200 && car.Speed() > 1; ++i) {
        cartest::RunSteps(1);
        const float v = car.Speed() / 7.68f;
        if (i % 5 == 0) std::printf("brake %3d v %5.2f decel %5.2f light %d drift %d x %.2f\n", i, v, (last - v) / 0.014f, int(car.lightsType), car.IsDrifting(), car.transform().position().x);
        last = v;
    }
}

TEST(BotProbe, WheelBase) {
    for (const char* key : {"Kite", "Ember", "Vantor", "Sable", "Grizzly", "Corvane", "Halcyon"}) {
        cartest::FreshEngine();
        {
            cartest::CarScene scene(key, {0, 0.1f, 0}, {400, 1, 400});
            cartest::RunSteps(2);
            Car& car = *scene.car;
            const float f = car.transform().InverseTransformPoint(car.wheels[0]->collider->transform().TransformPoint(car.wheels[0]->collider->center)).z;
            const float r = car.transform().InverseTransformPoint(car.wheels[2]->collider->transform().TransformPoint(car.wheels[2]->collider->center)).z;
            std::printf("wb %s %.3f front %.3f rear %.3f\n", key, f - r, f, r);
        }
        platform::MainLoop::Reset();
        platform::PhysicsWorld::Reset();
    }
}
