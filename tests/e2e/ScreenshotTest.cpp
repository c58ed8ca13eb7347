// The real program draws its canvases: a headless screenshot of the UI sandbox is a picture, not the
// cleared background, also when the still frames before it were skipped.
#include "platform/render/Bitmap.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(ScreenshotTest, TheSandboxScreenshotShowsItsUi) {
    const fs::path dir = fs::temp_directory_path() / ("zarn-shot-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path shot = dir / "sandbox.png";
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + ZARN_BIN_DIR +
                                "/zarn --sandbox ui --headless --frames 60 --window 1280x720 --data-dir " +
                                dir.string() + " --screenshot " + shot.string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    platform::Result<platform::Bitmap> picture = platform::Bitmap::Load(shot.string());
    ASSERT_TRUE(picture.ok()) << picture.error();
    ASSERT_EQ(picture->width(), 1280);
    ASSERT_EQ(picture->height(), 720);
    // Pixels that differ from the cleared background (#070B18) by more than a little.
    long differing = 0;
    const std::uint8_t* p = picture->data();
    for (int i = 0; i < 1280 * 720; ++i, p += 4)
        if (std::abs(p[0] - 7) + std::abs(p[1] - 11) + std::abs(p[2] - 24) > 30) ++differing;
    EXPECT_GT(differing, 1280 * 720 / 4) << "most of the frame is drawn UI";
    fs::remove_all(dir);
}

} // namespace

namespace {

/// Share of the pixels of a rectangle (1280 x 720 picture) in the look's accent orange.
double AccentShare(const platform::Bitmap& picture, int x0, int y0, int x1, int y1) {
    long accent = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const std::uint8_t* p = picture.data() + (std::size_t(y) * std::size_t(picture.width()) + std::size_t(x)) * 4;
            if (p[0] > 200 && p[1] > 60 && p[1] < 150 && p[2] < 90) ++accent;
        }
    return all ? double(accent) / double(all) : 0;
}

TEST(ScreenshotTest, TheGameStartsIntoTheMainMenu) {
    const fs::path dir = fs::temp_directory_path() / ("zarn-menu-shot-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const auto run = [&](const std::string& name) {
        const fs::path shot = dir / name;
        const std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + ZARN_BIN_DIR +
                                    "/zarn --headless --frames 45 --window 1280x720 --data-dir " + dir.string() +
                                    " --screenshot " + shot.string() + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return platform::Bitmap::Load(shot.string());
    };
    // The first two starts offer the sign-in; from the third the main window is all there is.
    ASSERT_TRUE(run("first.png").ok());
    ASSERT_TRUE(run("second.png").ok());
    platform::Result<platform::Bitmap> third = run("third.png");
    ASSERT_TRUE(third.ok()) << third.error();
    ASSERT_EQ(third->width(), 1280);
    // Campaign, the main action, is the accent button at (96, 420, 720, 152) of the 1920 x 1080 sheet.
    EXPECT_GT(AccentShare(*third, 64 + 8, 280 + 8, 544 - 8, 381 - 16), 0.5) << "the Campaign button";
    EXPECT_LT(AccentShare(*third, 700, 300, 1200, 700), 0.05) << "and no other big accent area";
    fs::remove_all(dir);
}

} // namespace
