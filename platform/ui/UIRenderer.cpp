// UIRenderer: canvases to batched quads; non-overlapping graphics regrouped by texture.
#include "platform/ui/UIRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/os/Log.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

namespace platform {

namespace {

struct Item {
    Graphic* graphic = nullptr;
    float alpha = 1;
    Affine2D toPixels;
    float width = 0, height = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< bounds in target pixels
    const Texture* texture = nullptr;
    int layer = 0; ///< the batch it is drawn in
};

struct State {
    std::unique_ptr<Batch2D> batch;
    std::uint32_t generation = 0;
    UIFrameStats stats;
    std::vector<GraphicEntry> entries;
    std::vector<Item> items;
    std::vector<int> order;
    std::vector<const Texture*> batchTextures;
};
State& S() {
    static State s;
    return s;
}

/// The frame of a graphic (its rect's top-left, y down, canvas units) to target pixels.
Affine2D FrameToPixels(const RectTransform& rt, float sx, float sy) {
    const Matrix4x4& m = rt.localToWorldMatrix();
    const Rect r = rt.rect();
    const float lx = r.x, ly = r.y + r.height;
    const float screenHeight = float(Screen::height);
    Affine2D a;
    a.a = sx * m(0, 0);
    a.c = -sx * m(0, 1);
    a.tx = sx * (m(0, 0) * lx + m(0, 1) * ly + m(0, 3));
    a.b = -sy * m(1, 0);
    a.d = sy * m(1, 1);
    a.ty = sy * (screenHeight - (m(1, 0) * lx + m(1, 1) * ly + m(1, 3)));
    return a;
}

/// Groups the graphics into batches drawn one after the other. A graphic must come after every earlier
/// graphic it overlaps, so it goes into the first batch, from the latest batch holding one of those on,
/// that it can share: one of its texture, one with no texture yet, or any batch for plain-colour graphics
/// (their vertices join whatever texture is bound). Otherwise it opens a new batch. Inside a batch the
/// graphics keep their tree order, so overlapping graphics are always drawn in that order.
void AssignBatches(std::vector<Item>& items, std::vector<const Texture*>& batchTextures) {
    batchTextures.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        int first = 0;
        for (std::size_t j = 0; j < i; ++j) {
            const Item& o = items[j];
            if (o.layer < first || o.x1 <= it.x0 || o.x0 >= it.x1 || o.y1 <= it.y0 || o.y0 >= it.y1) continue;
            first = o.layer;
        }
        int chosen = -1;
        for (int b = first; b < int(batchTextures.size()); ++b)
            if (!it.texture || !batchTextures[std::size_t(b)] ||
                batchTextures[std::size_t(b)] == it.texture) {
                chosen = b;
                break;
            }
        if (chosen < 0) {
            chosen = int(batchTextures.size());
            batchTextures.push_back(nullptr);
        }
        if (it.texture) batchTextures[std::size_t(chosen)] = it.texture;
        it.layer = chosen;
    }
}

/// Batch by batch, tree order inside each.
void Order(const std::vector<Item>& items, int batchCount, std::vector<int>& order) {
    order.clear();
    std::vector<int> start(std::size_t(batchCount) + 1, 0);
    for (const Item& it : items)
        ++start[std::size_t(it.layer) + 1];
    for (int b = 0; b < batchCount; ++b)
        start[std::size_t(b) + 1] += start[std::size_t(b)];
    order.assign(items.size(), 0);
    for (int i = 0; i < int(items.size()); ++i)
        order[std::size_t(start[std::size_t(items[std::size_t(i)].layer)]++)] = i;
}

} // namespace

namespace {
/// Builds the frame of every canvas into `batch`: drawn at once, or recorded when `record`.
void Populate(Batch2D& batch, int width, int height, bool record) {
    State& s = S();
    s.stats = {};
    Canvas::ForceUpdateCanvases();
    const float sx = Screen::width > 0 ? float(width) / float(Screen::width) : 1.0f;
    const float sy = Screen::height > 0 ? float(height) / float(Screen::height) : 1.0f;

    s.items.clear();
    for (Canvas* canvas : Canvas::RootCanvasesInOrder()) {
        s.entries.clear();
        CollectGraphics(*canvas, s.entries);
        const float ppu = canvas->scaleFactor() * sx;
        for (const GraphicEntry& e : s.entries) {
            if (e.alpha <= 0) continue;
            e.graphic->Prepare(ppu);
            Item it;
            it.graphic = e.graphic;
            it.alpha = e.alpha;
            s.items.push_back(it);
        }
    }
    GlyphAtlas::Instance().Upload();

    // Placement, bounds and textures; graphics entirely off the target are dropped.
    std::size_t kept = 0;
    for (Item& it : s.items) {
        const RectTransform& rt = it.graphic->rectTransform();
        const Rect r = rt.rect();
        it.toPixels = FrameToPixels(rt, sx, sy);
        it.width = r.width, it.height = r.height;
        const Rect b = it.graphic->DrawBounds();
        const float fx[2] = {b.xMin() - r.x, b.xMax() - r.x};
        const float fy[2] = {r.y + r.height - b.yMax(), r.y + r.height - b.yMin()};
        it.x0 = it.y0 = 1e30f, it.x1 = it.y1 = -1e30f;
        for (float x : fx)
            for (float y : fy) {
                float px, py;
                it.toPixels.Apply(x, y, px, py);
                it.x0 = std::min(it.x0, px), it.x1 = std::max(it.x1, px);
                it.y0 = std::min(it.y0, py), it.y1 = std::max(it.y1, py);
            }
        if (it.x1 < 0 || it.y1 < 0 || it.x0 > float(width) || it.y0 > float(height)) continue;
        it.texture = it.graphic->mainTexture();
        s.items[kept++] = it;
    }
    s.items.resize(kept);
    AssignBatches(s.items, s.batchTextures);
    Order(s.items, int(s.batchTextures.size()), s.order);

    if (record)
        batch.BeginRecording(width, height);
    else
        batch.Begin(width, height);
    for (int i : s.order) {
        Item& it = s.items[std::size_t(i)];
        batch.SetTransform(it.toPixels);
        if (it.texture) batch.SetTexture(it.texture); // plain-colour graphics keep the pending batch going
        UIDraw draw{batch, it.width, it.height, it.alpha, it.toPixels.LengthScale()};
        it.graphic->OnPopulate(draw);
    }
    batch.End();
    batch.SetTransform(Affine2D{});
    s.stats.graphics = int(s.items.size());
    s.stats.drawCalls = batch.stats().drawCalls;
    s.stats.triangles = batch.stats().triangles;
}

/// The renderer's own batch, remade for a new GL device.
Status EnsureBatch() {
    State& s = S();
    if (!Renderer::HasDevice()) return Error{"UI: no GL device to draw the canvases with"};
    if (!s.batch || s.generation != Renderer::DeviceGeneration()) {
        s.batch.reset();
        auto made = Batch2D::Create();
        if (!made) return Error{"UI: " + made.error()};
        s.batch = std::make_unique<Batch2D>(std::move(made.value()));
        s.generation = Renderer::DeviceGeneration();
    }
    return {};
}
} // namespace

void UIRenderer::RenderCanvases(Batch2D& batch, int width, int height) {
    Populate(batch, width, height, false);
}

Status UIRenderer::RenderCanvases(int width, int height) {
    if (Status ready = EnsureBatch(); !ready) return ready;
    RenderCanvases(*S().batch, width, height);
    return {};
}

Result<bool> UIRenderer::RecordCanvases(int width, int height) {
    if (Status ready = EnsureBatch(); !ready) return Error{ready.error()};
    Populate(*S().batch, width, height, true);
    return S().batch->recordingChanged();
}

void UIRenderer::SubmitRecorded() {
    State& s = S();
    assert(s.batch && "UIRenderer: RecordCanvases first");
    s.batch->SubmitRecording();
    s.stats.drawCalls = s.batch->stats().drawCalls;
    s.stats.triangles = s.batch->stats().triangles;
}

const UIFrameStats& UIRenderer::lastFrameStats() {
    return S().stats;
}

void UIRenderer::ReleaseGpuResources() {
    S().batch.reset();
    GlyphAtlas::Instance().ReleaseTextures();
}

} // namespace platform
