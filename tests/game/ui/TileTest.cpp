// Tiles and their effects: disabling, look names (SetImage keeps the name, ChangeImage takes the new
// one), highlighting one tile at a time, tiles without looks, ignoring the mouse while the cursor is
// hidden, selection colours, and the cursor that reappears when the mouse moves.
#include "game/ui/Tile.h"

#include "game/input/AxisInput.h"
#include "game/input/EventController.h"
#include "game/ui/CursorController.h"
#include "game/ui/UIEffect.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/UiFixture.h"

namespace uitest {
namespace {

using platform::Color;
using platform::Sprite;

// Makes a sprite without a texture. The tests depend on its name, since a tile's looks are found
// by name; the 512x256 rectangle is the same whatever size the name mentions.
std::shared_ptr<const Sprite> Picture(const std::string& name) {
    return Sprite::Create(name, nullptr, platform::Rect(0, 0, 512, 256));
}

// Sets up one UIEffect holding a single pair of looks, and a page to put tiles on. Tests make
// tiles with MakeTile and call their pointer methods directly; the tile then takes its hover or
// normal picture from the effect, which also remembers the last highlighted tile.
class TileTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        mapNormal = Picture("512x256");
        mapHover = Picture("512x256 hover");
        platform::GameObject& effectObject = Ui("Effect");
        // Kept inactive while its fields are filled, so the effect wakes with its colours and
        // pictures already in place.
        effectObject.SetActive(false);
        effect = &effectObject.AddComponent<UIEffect>();
        effect->selectionColor = {Color(1, 0.8f, 0), Color::black};
        // Each entry holds the hover picture first and the normal one second. The normal picture's
        // name, "512x256", is the one a tile is matched by.
        effect->tileImagesArray = {{mapHover, mapNormal}};
        effectObject.SetActive(true);
        page = &Ui("Page");
    }

    // Builds the image and the label before adding Tile, so both exist when the component starts.
    // Tests that use the navigator pass x to set tiles side by side, as their order along x gives
    // the column.
    Tile& MakeTile(const std::string& name, std::shared_ptr<const Sprite> picture, float x = 0) {
        platform::GameObject& object = Ui(name, &page->transform());
        auto& image = object.AddComponent<platform::Image>();
        image.sprite = std::move(picture);
        image.color = Color(0.2f, 0.4f, 0.6f, 1);
        Ui(name + " label", &object.transform()).AddComponent<platform::Text>().color = Color::white;
        object.transform().SetPosition({x, 0, 0});
        return object.AddComponent<Tile>();
    }

    std::shared_ptr<const Sprite> mapNormal, mapHover;
    UIEffect* effect = nullptr;
    platform::GameObject* page = nullptr;
};

TEST_F(TileTest, DisabledTileIsHalfTransparentAndTakesNoPointer) {
    Tile& tile = MakeTile("Map", mapNormal);
    tile.ChangeState(false);
    EXPECT_FALSE(tile.Enabled());
    EXPECT_FALSE(tile.image->raycastTarget);
    // Only the alpha changes, from 1 to 0.5; enabling the tile again must bring back exactly 1.
    EXPECT_EQ(tile.image->color, Color(0.2f, 0.4f, 0.6f, 0.5f));
    tile.ChangeState(true);
    EXPECT_TRUE(tile.Enabled());
    EXPECT_EQ(tile.image->color, Color(0.2f, 0.4f, 0.6f, 1));
}

TEST_F(TileTest, SetImageKeepsTheLookNameAndChangeImageTakesTheNewOne) {
    Tile& tile = MakeTile("Map", nullptr);
    EXPECT_EQ(tile.GetName(), "") << "no picture: no name, and nothing cached";
    // The first picture supplies the name, because the empty result above was not cached.
    tile.SetImage(mapNormal);
    EXPECT_EQ(tile.GetName(), "512x256");

    // From here the name and the shown sprite differ: SetImage swaps the picture but the tile
    // still answers to "512x256".
    tile.SetImage(Picture("land photo"));
    EXPECT_EQ(tile.GetName(), "512x256");
    tile.OnPointerEnter();
    EXPECT_EQ(tile.image->sprite, mapHover) << "still highlighted with the old name's looks";

    tile.ChangeImage(Picture("768x128"));
    EXPECT_EQ(tile.GetName(), "768x128");

    // Takes the name as its own argument and also writes the size to the RectTransform.
    tile.UpdateSize({768, 384}, "768x384", Picture("768x384"));
    EXPECT_EQ(tile.GetName(), "768x384");
    EXPECT_EQ(static_cast<platform::RectTransform&>(tile.transform()).sizeDelta(),
              platform::Vector2(768, 384));
}

TEST_F(TileTest, HoveringASecondTileReturnsTheFirstToItsNormalLook) {
    Tile& first = MakeTile("First", mapNormal);
    Tile& second = MakeTile("Second", mapNormal, 600);
    first.OnPointerEnter();
    EXPECT_EQ(first.image->sprite, mapHover);
    // No exit event is sent to the first tile; entering the second is enough to restore it through
    // the effect's last tile.
    second.OnPointerEnter();
    EXPECT_EQ(first.image->sprite, mapNormal);
    EXPECT_EQ(second.image->sprite, mapHover);
    EXPECT_EQ(effect->LastTile(), &second);
    second.OnPointerExit();
    EXPECT_EQ(second.image->sprite, mapNormal);
}

TEST_F(TileTest, MouseHoverMovesTheKeyboardSelectionButNotForTilesWithoutLooks) {
    Ui("Navigator").AddComponent<InputUI::EventController>();
    Tile& map = MakeTile("Map", mapNormal);
    Tile& plain = MakeTile("Plain", Picture("button"), 600);
    InputUI::EventController::SwitchPage(*page);
    // The navigator needs a frame after the page switch before it has a selected image.
    Frames(1);
    InputUI::AxisInput& navigator = *InputUI::EventController::GetAxisInput();
    ASSERT_EQ(navigator.SelectedImage(), map.image.get());

    plain.OnPointerEnter();
    EXPECT_EQ(plain.image->sprite->name, "button") << "a tile without looks never changes";
    EXPECT_EQ(navigator.SelectedImage(), map.image.get());

    // The navigator's own events (mouse-input flag cleared) highlight without moving the selection.
    UIEffect::MouseInput = false;
    // With the cursor hidden, the exit below still takes effect because the flag marks it as the
    // navigator's. The same hidden cursor blocks the enter event once the flag is true again.
    platform::Cursor::SetVisible(false);
    map.OnPointerExit();
    EXPECT_EQ(map.image->sprite, mapNormal);
    UIEffect::MouseInput = true;

    // Real pointer movement while the cursor is hidden is ignored.
    map.OnPointerEnter();
    EXPECT_EQ(map.image->sprite, mapNormal);

    platform::Cursor::SetVisible(true);
    Tile& other = MakeTile("Other", mapNormal, 1200);
    // The new tile was added after the page was read, so the navigator has to refresh its list
    // before it can select it.
    InputUI::EventController::UpdatePage();
    Frames(1);
    other.OnPointerEnter();
    EXPECT_EQ(navigator.SelectedImage(), other.image.get());
    // Columns count from 0 along x: tiles at 0, 600 and 1200 put the last one in column 2.
    EXPECT_EQ(navigator.currentX, 2);
}

TEST_F(TileTest, FirstSelectedTileGivesTheDefaultColours) {
    Tile& first = MakeTile("First", mapNormal);
    Tile& second = MakeTile("Second", mapNormal);
    second.image->color = Color::green;
    effect->RestoreColor(first); // nothing captured yet: no change
    EXPECT_EQ(first.image->color, Color(0.2f, 0.4f, 0.6f, 1));

    // The first Select captures this tile's image and label colours as the defaults before
    // painting it with the selection colours.
    effect->Select(first);
    EXPECT_EQ(first.image->color, Color(1, 0.8f, 0));
    EXPECT_EQ(first.Text()->color, Color::black);
    // Does not capture again, so the second tile's green is not remembered and RestoreColor gives
    // it the first tile's colour.
    effect->Select(second);
    effect->RestoreColor(second);
    EXPECT_EQ(second.image->color, Color(0.2f, 0.4f, 0.6f, 1)) << "the default is the first tile's look";
    EXPECT_EQ(second.Text()->color, Color::white);
    EXPECT_EQ(effect->GetImage("512x256"), mapNormal);
    EXPECT_EQ(effect->GetImage("missing"), nullptr);
}

TEST_F(TileTest, HiddenCursorReappearsOnlyWhenTheMouseMoves) {
    Ui("Cursor").AddComponent<CursorController>();
    platform::Vector2 mouse{200, 200};
    // Captures mouse by reference: changing the variable moves the pointer on the next frame, and
    // leaving it alone repeats the same position, which counts as a still mouse.
    inject = [&] { platform::Input::InjectMouseMove(mouse); };
    // Brings the pointer to its starting place first, so that this jump is not taken for movement
    // while the cursor is hidden.
    Frames(1);

    // The watcher counts real time: the race pause (time scale 0) must not keep the cursor away.
    for (float timeScale : {1.0f, 0.7f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        platform::Time::timeScale = timeScale;
        CursorController::HideAndWait();
        Frames(frameRate); // a second with the mouse still
        EXPECT_FALSE(platform::Cursor::visible());

        mouse.x += 1;
        // 60 / 10 + 1 = 7 frames.
        Frames(frameRate / 10 + 1); // 0.1 s and the frame that notices
        EXPECT_TRUE(platform::Cursor::visible());
    }
    platform::Time::timeScale = 1;

    CursorController::HideAndWait();
    CursorController::Hide(); // an explicit hide stops the watcher
    mouse = {300, 300};
    // 12 frames are 0.2 s, twice the time the watcher took above, so a watcher still running would
    // have shown the cursor.
    Frames(frameRate / 5);
    EXPECT_FALSE(platform::Cursor::visible());
}

} // namespace
} // namespace uitest
