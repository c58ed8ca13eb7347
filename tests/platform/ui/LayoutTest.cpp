// Layout: the scaler's factor, rect placement under a scaled canvas, propagation of size changes, and
// the grid layout's cell order.
#include "UIFixture.h"

using namespace uitest;

namespace {

struct ScaleCase {
    int width, height;
    float match;
    float expected;
};

TEST(CanvasScalerTest, FactorBlendsWidthAndHeightInLogSpace) {
    const ScaleCase cases[] = {
        {1280, 720, 0, 2 / 3.0f}, // 16:9 gives the same factor whatever the match
        {1280, 720, 1, 2 / 3.0f},       {1280, 720, 0.5f, 2 / 3.0f},
        {1024, 768, 0, 1024 / 1920.0f}, // 4:3 matching the width
        {1024, 768, 1, 768 / 1080.0f},  // ... the height
        {1024, 768, 0.5f, 0.6158403f},  // geometric mean, not the arithmetic 0.6222
        {2560, 1080, 0.5f, 1.1547005f}, // wide screen: sqrt(4/3 x 1)
        {1024, 768, 7, 768 / 1080.0f},  // match clamped to 1
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CanvasScaler::ScaleWithScreenSize(Vector2(float(c.width), float(c.height)),
                                                      Vector2(1920, 1080), c.match),
                    c.expected, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

struct LayoutCase {
    const char* what;
    int width, height;
    float match;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 bottomLeft, topRight; ///< expected world corners, screen pixels (y up)
};

[[maybe_unused]] void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.what;
}

class RectLayoutTest : public UITest, public ::testing::WithParamInterface<LayoutCase> {};

// Every case is built on a 1920x1080 screen first and then the screen changes, so the rows also check
// that a new screen size reaches every rect below the canvas.
TEST_P(RectLayoutTest, WorldCornersFollowAnchorsPivotAndScale) {
    const LayoutCase& c = GetParam();
    Screen::width = 1920;
    Screen::height = 1080;
    Canvas& canvas = MakeCanvas(c.match);
    // A full-screen panel in between, as windows are.
    GameObject& panel = GameObject::Create<RectTransform>("Panel", &canvas.transform());
    static_cast<RectTransform&>(panel.transform()).Stretch();
    GameObject& object = GameObject::Create<RectTransform>("Box", &panel.transform());
    auto& rt = static_cast<RectTransform&>(object.transform());
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchoredPosition);

    Screen::width = c.width;
    Screen::height = c.height;
    Canvas::ForceUpdateCanvases();
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, c.bottomLeft.x, 0.01f);
    EXPECT_NEAR(corners[0].y, c.bottomLeft.y, 0.01f);
    EXPECT_NEAR(corners[2].x, c.topRight.x, 0.01f);
    EXPECT_NEAR(corners[2].y, c.topRight.y, 0.01f);
}

constexpr float k720 = 2 / 3.0f, k768w = 1024 / 1920.0f, k768h = 768 / 1080.0f;
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayoutTest,
    ::testing::Values(
        // centred 200 x 100 box
        LayoutCase{"centre",
                   1280,
                   720,
                   0,
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {200, 100},
                   {640 - 100 * k720, 360 - 50 * k720},
                   {640 + 100 * k720, 360 + 50 * k720}},
        // the HUD speed box (1560, 32, 328, 120): anchored top-right with its pivot there
        LayoutCase{"top-right",
                   1280,
                   720,
                   0,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-32, -32},
                   {328, 120},
                   {1560 * k720, (1080 - 152) * k720},
                   {1888 * k720, 1048 * k720}},
        // stretched with 10/20 in from the left/bottom and 30/40 from the right/top
        LayoutCase{"stretch",
                   1280,
                   720,
                   0,
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {-10, -10},
                   {-40, -60},
                   {10 * k720, 20 * k720},
                   {1890 * k720, 1040 * k720}},
        // 4:3 matching the width: the canvas is 1920 x 1440 units; the back button (48, 36, 104, 104)
        LayoutCase{"4:3 width",
                   1024,
                   768,
                   0,
                   {0, 1},
                   {0, 1},
                   {0, 1},
                   {48, -36},
                   {104, 104},
                   {48 * k768w, (1440 - 140) * k768w},
                   {152 * k768w, (1440 - 36) * k768w}},
        // 4:3 matching the height: 1440 x 1080 units; a bottom-centre toast 600 x 88, 32 up
        LayoutCase{"4:3 height",
                   1024,
                   768,
                   1,
                   {0.5f, 0},
                   {0.5f, 0},
                   {0.5f, 0},
                   {0, 32},
                   {600, 88},
                   {420 * k768h, 32 * k768h},
                   {1020 * k768h, 120 * k768h}},
        // anchors spanning the middle half: width follows the parent, height is the size delta
        LayoutCase{"half width",
                   1024,
                   768,
                   1,
                   {0.25f, 0.5f},
                   {0.75f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {0, 50},
                   {360 * k768h, 515 * k768h},
                   {1080 * k768h, 565 * k768h}}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

class RectTransformTest : public UITest {};

TEST_F(RectTransformTest, RectSettersKeepTheirContracts) {
    Canvas& canvas = MakeCanvas();
    RectTransform& parent = Place(canvas.transform(), "Parent", 100, 100, 800, 400);
    GameObject& childObject = GameObject::Create<RectTransform>("Child", &parent);
    auto& child = static_cast<RectTransform&>(childObject.transform());
    child.Stretch();
    child.SetOffsetMin(Vector2(10, 20));
    child.SetOffsetMax(Vector2(-30, -40));
    EXPECT_EQ(child.rect().size(), Vector2(760, 340));

    // The parent grows: the stretched child grows with it and keeps its insets.
    parent.SetSizeDelta(Vector2(1000, 500));
    EXPECT_EQ(child.rect().size(), Vector2(960, 440));
    EXPECT_EQ(child.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(child.offsetMax(), Vector2(-30, -40));

    // A size along one axis with the current anchors: the stretched width becomes exactly 300.
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(child.rect().width, 300);
    EXPECT_FLOAT_EQ(child.sizeDelta().x, -700);

    // Placing the object directly (as the touch pads do) moves the anchored position with it.
    const Vector2 before = child.anchoredPosition();
    child.SetLocalPosition(child.localPosition() + Vector3(25, -5, 0));
    EXPECT_EQ(child.anchoredPosition(), before + Vector2(25, -5));
    child.SetPosition(child.position() + Vector3(12, 0, 0)); // 12 px = 18 canvas units at 2/3
    EXPECT_NEAR(child.anchoredPosition().x, before.x + 25 + 18, 1e-3f);

    // Reparenting keeps the layout values and redoes the placement under the new parent.
    RectTransform& other = Place(canvas.transform(), "Other", 960, 540, 200, 200);
    child.SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    child.SetSizeDelta(Vector2(50, 50));
    child.SetAnchoredPosition(Vector2(30, 0));
    child.SetParent(&other, false);
    EXPECT_EQ(child.anchoredPosition(), Vector2(30, 0));
    EXPECT_NEAR(child.position().x, Screen720(960 + 100 + 30, 0).x, 1e-3f);
    EXPECT_NEAR(child.position().y, Screen720(0, 540 + 100).y, 1e-3f);
}

TEST_F(RectTransformTest, ContainsScreenPointMatchesTheDrawnBox) {
    Canvas& canvas = MakeCanvas();
    RectTransform& box = Place(canvas.transform(), "Box", 300, 150, 600, 300);
    EXPECT_TRUE(box.ContainsScreenPoint(Screen720(300.5f, 150.5f)));
    EXPECT_TRUE(box.ContainsScreenPoint(Screen720(899, 449)));
    EXPECT_FALSE(box.ContainsScreenPoint(Screen720(299, 200)));
    EXPECT_FALSE(box.ContainsScreenPoint(Screen720(600, 451)));
    // Scaled up about its centre (a highlighted tile) the edge band becomes part of it.
    box.SetPivot(Vector2(0.5f, 0.5f));
    box.SetLocalScale(Vector3(1.1f, 1.1f, 1));
    EXPECT_TRUE(box.ContainsScreenPoint(Screen720(280, 300)));
}

struct GridCase {
    const char* what;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    TextAnchor alignment;
    std::vector<Vector2> topLefts; ///< of children 0..4 (child 2 is inactive and skipped), parent frame
};

[[maybe_unused]] void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.what;
}

class GridLayoutTest : public UITest, public ::testing::WithParamInterface<GridCase> {};

// Five children, the third inactive, in 3 fixed columns of 100 x 50 cells with 10 x 20 spacing, padding
// left 5 and top 7, inside a 400 x 300 rect.
TEST_P(GridLayoutTest, CellsFollowCornerAxisAndAlignment) {
    const GridCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    RectTransform& grid = Place(canvas.transform(), "Grid", 0, 0, 400, 300);
    auto& layout = grid.gameObject().AddComponent<GridLayoutGroup>();
    layout.cellSize = Vector2(100, 50);
    layout.spacing = Vector2(10, 20);
    layout.padding.left = 5;
    layout.padding.top = 7;
    layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = 3;
    layout.startCorner = c.corner;
    layout.startAxis = c.axis;
    layout.childAlignment = c.alignment;
    std::vector<RectTransform*> children;
    for (int i = 0; i < 5; ++i)
        children.push_back(&Place(grid, "Cell" + std::to_string(i), 0, 0, 10, 10));
    children[2]->gameObject().SetActive(false);

    Canvas::ForceUpdateCanvases();
    const Rect parent = grid.rect();
    std::size_t expected = 0;
    for (int i = 0; i < 5; ++i) {
        if (i == 2) continue;
        const RectTransform& child = *children[std::size_t(i)];
        const Rect r = child.rect();
        const Vector2 topLeft(child.localPosition().x + r.xMin() - parent.xMin(),
                              parent.yMax() - (child.localPosition().y + r.yMax()));
        EXPECT_EQ(r.size(), Vector2(100, 50));
        EXPECT_NEAR(topLeft.x, c.topLefts[expected].x, 1e-3f) << "child " << i;
        EXPECT_NEAR(topLeft.y, c.topLefts[expected].y, 1e-3f) << "child " << i;
        ++expected;
    }
}

// Cell (col, row) has its top-left at (5 + 110 col, 7 + 70 row) when aligned top-left.
INSTANTIATE_TEST_SUITE_P(
    Table, GridLayoutTest,
    ::testing::Values(
        // rows first: 0 1 3 / 4
        GridCase{"rows_first",
                 GridLayoutGroup::Corner::UpperLeft,
                 GridLayoutGroup::Axis::Horizontal,
                 TextAnchor::UpperLeft,
                 {{5, 7}, {115, 7}, {225, 7}, {5, 77}}},
        // columns first, 2 rows for 4 cells: 0 3 / 1 4 ... column by column
        GridCase{"columns_first",
                 GridLayoutGroup::Corner::UpperLeft,
                 GridLayoutGroup::Axis::Vertical,
                 TextAnchor::UpperLeft,
                 {{5, 7}, {5, 77}, {115, 7}, {115, 77}}},
        // starting at the upper right: the first cell is the rightmost of the top row
        GridCase{"upper_right",
                 GridLayoutGroup::Corner::UpperRight,
                 GridLayoutGroup::Axis::Horizontal,
                 TextAnchor::UpperLeft,
                 {{225, 7}, {115, 7}, {5, 7}, {225, 77}}},
        // the 320 x 120 block centred in the padded rect: surplus (400 - 325) / 2, (300 - 127) / 2
        GridCase{"middle_center",
                 GridLayoutGroup::Corner::UpperLeft,
                 GridLayoutGroup::Axis::Horizontal,
                 TextAnchor::MiddleCenter,
                 {{42.5f, 93.5f}, {152.5f, 93.5f}, {262.5f, 93.5f}, {42.5f, 163.5f}}}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
