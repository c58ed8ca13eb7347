// A map-select-like menu (header, 9 map tiles with picture, captions, medal counters: ~130 graphics) at
// 1280x720: the whole UI frame (layout, text, batching, GL) with its draw calls; the CPU side alone
// (layout, pointer raycast and event pass); and a clock text that changes every frame.
#include "bench/OffscreenWindow.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Window.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/UI.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace platform;

namespace {

// The window opens on the first call and is reused afterwards. Each benchmark calls this before
// BuildMenu, which creates textures.
std::unique_ptr<Window>& TheWindow() {
    static std::unique_ptr<Window> window = [] { return zarn::bench::OpenOffscreenWindow(); }();
    return window;
}

// Places a child by its top-left corner, measured right and down from the parent's top-left
// corner. Anchors and pivot all sit at (0, 1), so the size is exactly w by h whatever the parent's
// size. The y is negated because UI coordinates grow upwards: a tile at (704, 456) gets the
// anchored position (704, -456).
RectTransform& Place(Transform& parent, const char* name, float x, float y, float w, float h) {
    auto& rt = static_cast<RectTransform&>(GameObject::Create<RectTransform>(name, &parent).transform());
    rt.SetAnchors(Vector2(0, 1), Vector2(0, 1));
    rt.SetPivot(Vector2(0, 1));
    rt.SetSizeDelta(Vector2(w, h));
    rt.SetAnchoredPosition(Vector2(x, -y));
    return rt;
}

Text& Label(Transform& parent, const std::string& s, float x, float y, float w, float h, int size,
            bool bold) {
    Text& t = Place(parent, "Text", x, y, w, h).gameObject().AddComponent<Text>();
    t.text = s;
    t.fontSize = size;
    t.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t.raycastTarget = false;
    return t;
}

/// The menu; returns the clock text of its header.
Text& BuildMenu() {
    // The benchmark library may call a benchmark function several times while it settles on an
    // iteration count, so each build starts from a reset loop and input.
    MainLoop::Reset();
    Input::Reset();
    // The positions below are canvas units, not pixels: the right column of tiles ends at x 1760
    // and the bottom row at y 1000, so fitting them to this screen is left to the CanvasScaler.
    Screen::width = 1280;
    Screen::height = 720;
    // BM_UIEventsAndLayout dereferences EventSystem::current() without a check and relies on this
    // object.
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    GameObject& root = GameObject::Create<RectTransform>("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<CanvasScaler>();
    Transform& c = root.transform();

    // Static, so rebuilding the menu does not create the textures again. All nine pictures share
    // one and all 36 medal icons the other.
    static std::shared_ptr<Texture> art, medals;
    if (!art) {
        art = std::make_shared<Texture>(Texture::FromBitmap(Bitmap(256, 128, {90, 120, 170, 255})).value());
        medals = std::make_shared<Texture>(Texture::FromBitmap(Bitmap(64, 64, {230, 180, 60, 255})).value());
    }
    auto picture = Sprite::Create("512x256", art);
    auto medal = Sprite::Create("medal", medals);

    Panel& back = Place(c, "Back", 48, 36, 104, 104).gameObject().AddComponent<Panel>();
    back.chamfer = 20;
    back.gameObject().AddComponent<Button>();
    Text& breadcrumb = Label(c, "CAMPAIGN / DOWNHILL", 184, 42, 800, 30, 26, true);
    breadcrumb.letterSpacing = 2;
    breadcrumb.color = Color(0.682f, 0.722f, 0.855f);
    Label(c, "Choose a map", 184, 70, 1000, 80, 64, true);
    Text& clock = Label(c, "00:00.00", 1400, 60, 360, 60, 34, true);
    clock.alignment = TextAnchor::UpperRight;

    for (int i = 0; i < 9; ++i) {
        // Integer division gives the row and the remainder the column, with a gap of 32 between
        // tiles: i = 5 is column 2, row 1, so x = 1248 and y = 456.
        const float x = 160 + float(i % 3) * 544, y = 168 + float(i / 3) * 288;
        Panel& tile = Place(c, "Tile", x, y, 512, 256).gameObject().AddComponent<Panel>();
        tile.chamfer = 24;
        tile.shadowOffset = Vector2(0, 12);
        tile.shadowBlur = 20;
        tile.gameObject().AddComponent<Button>();
        Image& image = Place(tile.transform(), "Picture", 0, 0, 512, 256).gameObject().AddComponent<Image>();
        image.sprite = picture;
        // Everything inside a tile opts out of raycasts, which leaves the tile's own Panel, the
        // one with the Button, to receive the pointer.
        image.raycastTarget = false;
        Text& land = Label(tile.transform(), "PINE RIDGE", 28, 150, 400, 32, 26, true);
        land.letterSpacing = 2;
        land.shadowColor = Color(0, 0, 0, 0.45f);
        Label(tile.transform(), "Map " + std::to_string(i + 1), 28, 180, 400, 56, 40, true).shadowColor =
            Color(0, 0, 0, 0.45f);
        Panel& pill = Place(tile.transform(), "Counter", 176, 16, 320, 52).gameObject().AddComponent<Panel>();
        pill.chamfer = 12;
        pill.shadowBlur = 0;
        pill.raycastTarget = false;
        // Each number starts 40 units right of its icon, and the last one ends at 52 + 228 + 28 =
        // 308, inside the 320 wide counter. The values rotate from tile to tile: i = 2 shows 2, 3,
        // 0, 1.
        for (int m = 0; m < 4; ++m) {
            Image& icon = Place(pill.transform(), "Medal", 12 + float(m) * 76, 8, 36, 36)
                              .gameObject()
                              .AddComponent<Image>();
            icon.sprite = medal;
            icon.raycastTarget = false;
            Label(pill.transform(), std::to_string((i + m) % 4), 52 + float(m) * 76, 8, 28, 36, 28, true);
        }
    }
    return clock;
}

// Treats the frame number as hundredths of a second: 12345 gives "02:03.45". The remainders keep
// each field to two digits for a frame number of zero or more, so the text fits the buffer;
// minutes wrap to zero after 360000 frames.
std::string ClockText(int frame) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d.%02d", frame / 6000 % 60, frame / 100 % 60, frame % 100);
    return text;
}

/// The full UI frame on software GL: canvases laid out, texts prepared, batched, drawn and finished.
void BM_UIMenuFrame(benchmark::State& state) {
    TheWindow();
    Text& clock = BuildMenu();
    int frame = 0;
    for (auto _ : state) {
        // A different string on each pass keeps the text work inside the measurement.
        clock.text = ClockText(frame++);
        Renderer::Device().BindDefaultFramebuffer();
        Renderer::Device().Clear(0.027f, 0.043f, 0.094f, 1);
        if (!UIRenderer::RenderCanvases(Screen::width, Screen::height).ok()) state.SkipWithError("no device");
        Renderer::Device().Finish(); // llvmpipe rasterises on its own threads: wait for the pixels
    }
    // These describe the last frame drawn, not a sum over the iterations.
    state.counters["drawCalls"] = UIRenderer::lastFrameStats().drawCalls;
    state.counters["graphics"] = UIRenderer::lastFrameStats().graphics;
    state.counters["triangles"] = UIRenderer::lastFrameStats().triangles;
    MainLoop::Reset();
}
// Real time, because the rasteriser's threads do much of the work and the calling thread's CPU
// time would miss it.
BENCHMARK(BM_UIMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The CPU work of a frame with the mouse moving over the tiles: canvas layout and the event pass
/// (raycast, enter/exit), without drawing.
void BM_UIEventsAndLayout(benchmark::State& state) {
    TheWindow();
    BuildMenu();
    EventSystem& events = *EventSystem::current();
    int frame = 0;
    for (auto _ : state) {
        Input::BeginFrame();
        // Sweeps x over 100 to 1199 and y over 100 to 599, inside the screen. Frame 200 gives
        // (400, 200). The two periods, 1100 and 500 frames, differ, so the path repeats only after
        // 5500 frames.
        Input::InjectMouseMove(Vector2(float(100 + frame * 7 % 1100), float(100 + frame * 3 % 500)));
        Input::EndFrame(1 / 60.0f);
        // Runs after EndFrame, so the pass sees the move injected for this frame.
        events.Process();
        ++frame;
    }
    MainLoop::Reset();
}
BENCHMARK(BM_UIEventsAndLayout)->Unit(benchmark::kMicrosecond);

/// Laying out a clock text that changes every frame (glyphs already cached).
void BM_UIClockTextLayout(benchmark::State& state) {
    TheWindow();
    Text& clock = BuildMenu();
    int frame = 0;
    for (auto _ : state) {
        clock.text = ClockText(frame++);
        // Called directly on the one text, so the canvas and the rest of the menu stay out of the
        // timing.
        clock.Prepare(2 / 3.0f);
        // Uses the result, so the compiler cannot discard it.
        benchmark::DoNotOptimize(clock.mainTexture());
    }
    MainLoop::Reset();
}
BENCHMARK(BM_UIClockTextLayout)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
