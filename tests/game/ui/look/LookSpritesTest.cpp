// The look's sprites: stable names (tile looks are found by them), the sizes and borders of their
// 9-slices, one shared atlas per GL device, and the medal counter's order.
#include "game/ui/look/LookSprites.h"

#include "game/ui/look/Look.h"
#include "game/ui/look/Palette.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Window.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

// Opens a small offscreen window for the atlas test and gives null when that fails, so the test
// can stop with a message. The other tests open no window and check names, sizes, borders and the
// built objects rather than pixels. Sprite looks are kept between calls and shared by the tests,
// which is why each sprite test calls LookSprites::Reset before it asks for any. The last tests
// build pieces under a root object and read their components back.
std::unique_ptr<platform::Window> OffscreenWindow() {
    platform::WindowSettings settings;
    settings.width = settings.height = 64;
    settings.vsync = platform::VsyncMode::Off;
    settings.videoDriver = "offscreen";
    auto made = platform::Window::Create(settings);
    return made ? std::move(*made) : nullptr;
}

TEST(LookSprites, TileLooksAreNamedAfterTheirSizeWithAHighlightedTwin) {
    LookSprites::Reset();
    // The reference is held while another size is requested below, so the later address check also
    // shows that making a new look neither moves nor remakes this one.
    const LookSprites::FrameLook& map = LookSprites::Tile(512, 256);
    ASSERT_TRUE(map.normal && map.highlighted);
    EXPECT_EQ(map.normal->name, "512x256");
    EXPECT_EQ(map.highlighted->name, "512x256:hi");
    EXPECT_EQ(map.margin, 40) << "room for the shadow, the ring and the glow";
    // 40 + 24 + 16 = 80 here, against 40 + 20 + 16 = 76 for the section rows. The border must
    // contain the whole cut corner, or stretching the 9-slice would distort it.
    EXPECT_EQ(map.normal->border.x, map.margin + 24 + 16) << "margin + chamfer 24 + what runs along it";
    EXPECT_EQ(LookSprites::Tile(768, 128).normal->border.x, 40 + 20 + 16) << "section rows: chamfer 20";
    EXPECT_EQ(&LookSprites::Tile(512, 256), &map) << "made once";
    EXPECT_EQ(LookSprites::DisabledTile(512, 256).highlighted, nullptr) << "a locked tile never highlights";

    std::set<std::string> exits;
    // Each entry pairs the normal look (exit) with its highlighted twin (enter), tied together by
    // the ":hi" suffix alone.
    for (const UIEffect::TileImage& look : LookSprites::TileImages()) {
        EXPECT_EQ(look.enter->name, look.exit->name + ":hi");
        exits.insert(look.exit->name);
    }
    // Since the reset this test has asked for 512x256 and 768x128 only, so the other names must be
    // in the list without having been requested.
    for (const char* name :
         {"button-primary", "button-secondary", "button-locked", "512x256", "768x128", "768x384", "768x600"})
        EXPECT_TRUE(exits.count(name)) << name;
}

TEST(LookSprites, WithoutADeviceSpritesKeepTheirSizeButHaveNoPixels) {
    LookSprites::Reset();
    const LookSprites::SpritePtr medal = LookSprites::Medal(MedalTier::Gold, 64);
    EXPECT_EQ(medal->texture, nullptr);
    EXPECT_EQ(medal->width(), 64);
    // The height comes from the requested size, so layout can rely on it even where nothing was
    // painted.
    EXPECT_EQ(LookSprites::Land(LandStyle::Canyon, 512, 256, 24)->height(), 256);
    // Compares pointers, not pixels: two tiers must never be given the same sprite object.
    EXPECT_NE(LookSprites::Medal(MedalTier::Gold, 64), LookSprites::Medal(MedalTier::Silver, 64));
}

TEST(LookSprites, PicturesShareOneAtlasPageOfTheLiveDevice) {
    // The window comes before the reset so that the sprites requested afterwards find a live
    // device and get a texture.
    auto window = OffscreenWindow();
    ASSERT_TRUE(window) << "no offscreen GL";
    LookSprites::Reset();
    std::vector<LookSprites::SpritePtr> sprites = {
        LookSprites::Button(LookSprites::ButtonStyle::Primary).normal,
        LookSprites::Button(LookSprites::ButtonStyle::Primary).highlighted,
        LookSprites::Panel().normal,
        LookSprites::Medal(MedalTier::Platinum, 128),
        LookSprites::IconSprite(Icon::Gear, 48),
        LookSprites::Land(LandStyle::Pines, 512, 256, 24),
        LookSprites::CheckDisc(),
    };
    EXPECT_EQ(LookSprites::PageCount(), 1);
    for (const auto& s : sprites) {
        ASSERT_TRUE(s->texture && s->texture->valid()) << s->name;
        EXPECT_EQ(s->texture, sprites[0]->texture) << s->name << ": one texture, so images share batches";
        // Sprite rectangles are in texels of the page, not in fractions of it. The right and
        // bottom edges are exclusive and may therefore equal the page's size.
        EXPECT_GE(s->rect.x, 0);
        EXPECT_LE(s->rect.x + s->rect.width, float(s->texture->width()));
        EXPECT_LE(s->rect.y + s->rect.height, float(s->texture->height()));
    }
    // Takes each pair once, with j starting after i, so no sprite is tested against itself.
    for (std::size_t i = 0; i < sprites.size(); ++i)
        for (std::size_t j = i + 1; j < sprites.size(); ++j)
            EXPECT_FALSE(sprites[i]->rect.Overlaps(sprites[j]->rect))
                << sprites[i]->name << " / " << sprites[j]->name;

    // A new device: the old textures are gone with theirs; the same sprite comes back painted again.
    sprites.clear();
    // The old window has to go first. Assigning alone would create the second window while the
    // first was still open, because the right side is evaluated before the old value is released.
    window.reset();
    window = OffscreenWindow();
    ASSERT_TRUE(window);
    // There is no LookSprites::Reset before this call, so the change of device has to be noticed
    // by the request itself.
    const LookSprites::SpritePtr again = LookSprites::Medal(MedalTier::Platinum, 128);
    ASSERT_TRUE(again->texture && again->texture->valid());
    EXPECT_EQ(LookSprites::PageCount(), 1) << "the old device's pages were dropped";
    window.reset();
}

// The tests create objects and destroy none of them; they rely on the main loop's reset before and
// after each test to start from an empty scene.
class LookPiecesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::MainLoop::Reset(); }
    void TearDown() override { platform::MainLoop::Reset(); }
};

TEST_F(LookPiecesTest, TheMedalCounterReadsPlatinumGoldSilverBronzeAndDimsAZero) {
    platform::GameObject& root = platform::GameObject::Create<platform::RectTransform>("Root");
    // Counts go in the order they are shown: 2 platinum, 8 gold, 0 silver, 13 bronze. That makes
    // numbers[2] the dimmed zero and numbers[3] the 13.
    platform::GameObject& pill = Look::MedalCounter(root.transform(), 1760, 60, {2, 8, 0, 13}, true);
    std::vector<std::string> medals;
    // Filtering by name keeps other images of the pill out of the list; what remains shows the
    // order of the children, which is the order being tested.
    for (platform::Image* image : pill.GetComponentsInChildren<platform::Image>())
        if (image->gameObject().name.starts_with("Medal")) medals.push_back(image->gameObject().name);
    EXPECT_EQ(medals, (std::vector<std::string>{"MedalP", "MedalG", "MedalS", "MedalB"}));
    std::vector<platform::Text*> numbers = pill.GetComponentsInChildren<platform::Text>();
    ASSERT_EQ(numbers.size(), 4u);
    EXPECT_EQ(numbers[3]->text, "13");
    EXPECT_EQ(numbers[2]->color, Palette::Float(Palette::text3)) << "a count of 0 in the tertiary colour";
    EXPECT_EQ(numbers[1]->color, Palette::Float(Palette::text));
    const auto& rect = static_cast<platform::RectTransform&>(pill.transform());
    EXPECT_EQ(rect.sizeDelta().y, 64) << "the header's pill";
    // The anchored position is taken as the pill's centre, so half the width added to it gives the
    // right edge.
    EXPECT_NEAR(rect.anchoredPosition().x + rect.sizeDelta().x / 2, 1760, 1e-3) << "right-aligned to 1760";
}

TEST_F(LookPiecesTest, LabelsAreUpperCasedWithTheirTracking) {
    platform::GameObject& root = platform::GameObject::Create<platform::RectTransform>("Root");
    // C2 B7 is one character in two bytes. Upper-casing must pass bytes outside a to z through
    // unchanged, or the text would stop being valid UTF-8.
    platform::Text& label = Look::Label(root.transform(), {0, 0, 600, 34}, "Downhill \xC2\xB7 high pines");
    EXPECT_EQ(label.text, "DOWNHILL \xC2\xB7 HIGH PINES") << "letters only; the UTF-8 dot is kept";
    EXPECT_EQ(label.fontSize, TypeSize::label);
    EXPECT_EQ(label.letterSpacing, TypeSize::labelTracking);
    EXPECT_EQ(label.color, Palette::Float(Palette::text2));
}

} // namespace
