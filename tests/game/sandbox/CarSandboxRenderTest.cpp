// The real program's headless screenshot of the driving sandbox, judged by pixel statistics (never a
// golden image): the car's paint fills the middle of the view, its tyres show dark under its body, and the
// speed box holds text.
#include "game/catalogue/CatalogueLoader.h"
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::Bitmap;
using platform::Color;
using platform::Rgba8;

Color FirstColour(const CarInfo& car, int slot) {
    const ColorPack& pack = car.skins.at(0).colorVariants.at(0);
    return slot == 0 ? pack.primary : slot == 1 ? pack.secondary : pack.tertiary;
}
float Saturation(const Color& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0 ? (hi - lo) / hi : 0;
}
/// The car whose first paint is the most saturated (it cannot be mistaken for road, grass or sky),
/// preferring cars with no near-black paint, so that dark pixels under the body are its tyres.
const CarInfo& VividCar(const std::vector<CarInfo>& cars) {
    const auto score = [](const CarInfo& car) {
        const bool darkTrim =
            std::max({FirstColour(car, 1).r, FirstColour(car, 1).g, FirstColour(car, 1).b}) < 0.3f ||
            std::max({FirstColour(car, 2).r, FirstColour(car, 2).g, FirstColour(car, 2).b}) < 0.3f;
        return Saturation(FirstColour(car, 0)) + (darkTrim ? 0.0f : 1.0f);
    };
    return *std::max_element(cars.begin(), cars.end(),
                             [&](const CarInfo& a, const CarInfo& b) { return score(a) < score(b); });
}

/// The paint lit by any light: the same hue (the colours point the same way), darker or brighter.
bool Painted(Rgba8 p, const Color& paint) {
    const float r = p.r / 255.0f, g = p.g / 255.0f, b = p.b / 255.0f;
    const float dot = r * paint.r + g * paint.g + b * paint.b;
    const float lengths =
        std::sqrt((r * r + g * g + b * b) * (paint.r * paint.r + paint.g * paint.g + paint.b * paint.b));
    return lengths > 0.05f && dot / lengths > 0.995f;
}
bool Dark(Rgba8 p) {
    return std::max({p.r, p.g, p.b}) < 45;
}
bool Bright(Rgba8 p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}

struct Area {
    int x, y, w, h;
};
template <class Test> double Share(const Bitmap& image, Area a, Test test) {
    long hits = 0, total = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x, ++total)
            hits += test(image.At(x, y)) ? 1 : 0;
    return total ? double(hits) / double(total) : 0;
}

TEST(CarSandboxRenderTest, TheScreenshotShowsThePaintedCarOnItsTyresAndTheSpeed) {
    auto catalogue = LoadCatalogue("content");
    ASSERT_TRUE(catalogue.ok()) << catalogue.error();
    const CarInfo& car = VividCar(catalogue->cars);
    const Color paint = FirstColour(car, 0);

    // The scripted drive, turning into the first bend: the car shows its flank and wheels.
    const fs::path dir = fs::temp_directory_path() / ("zarn-car-shot-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path shot = dir / "car.png";
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + ZARN_BIN_DIR +
                                "/zarn --sandbox car/drive --car " + car.key +
                                " --headless --frames 390 --window 1280x720 --data-dir " + dir.string() +
                                " --screenshot " + shot.string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    platform::Result<Bitmap> loaded = Bitmap::Load(shot.string());
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const Bitmap& image = *loaded;
    ASSERT_EQ(image.width(), 1280);
    ASSERT_EQ(image.height(), 720);
    const auto painted = [&](Rgba8 p) { return Painted(p, paint); };

    // The paint in the middle of the view, and not elsewhere.
    const Area middle{256, 144, 768, 480};
    int left = middle.x + middle.w, right = -1, top = middle.y + middle.h, bottom = -1;
    long count = 0;
    for (int y = middle.y; y < middle.y + middle.h; ++y)
        for (int x = middle.x; x < middle.x + middle.w; ++x)
            if (painted(image.At(x, y))) {
                ++count;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_GT(count, 1500) << car.key << "'s paint";
    EXPECT_LT(Share(image, {0, 0, 1280, 100}, painted), 0.002) << "the sky has none";
    EXPECT_LT(Share(image, {0, 420, 200, 150}, painted), 0.002) << "nor the ground at the side";
    ASSERT_GT(bottom, top);

    // Dark tyres about the body's lower edge.
    const int height = bottom - top;
    EXPECT_GT(Share(image, {left, bottom - height / 3, right - left + 1, height / 3 + height / 5}, Dark),
              0.04)
        << "tyres about row " << bottom;

    // The speed value's box (the look sheet's 1496, 926, 252 x 116 at two thirds).
    const double text = Share(image, {997, 617, 168, 77}, Bright);
    EXPECT_GT(text, 0.01) << "the speed's digits";
    EXPECT_LT(text, 0.6);
    fs::remove_all(dir);
}

} // namespace
