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
