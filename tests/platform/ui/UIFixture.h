// A fresh engine per test with a 1920x1080-reference canvas on a 1280x720 screen, helpers to build UI
// objects, and frames driven with injected input.
#pragma once

#include "platform/app/MainLoop.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace uitest {

using namespace platform;

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        MainLoop::Reset();
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
        Time::targetFrameRate = 60;
    }
    void TearDown() override {
        MainLoop::Reset();
        Input::Reset();
    }

    /// A root canvas with a scaler at the reference resolution.
    static Canvas& MakeCanvas(float match = 0, int sortingOrder = 0, const std::string& name = "Canvas") {
        GameObject& object = GameObject::Create<RectTransform>(name);
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        object.AddComponent<CanvasScaler>().matchWidthOrHeight = match;
        Canvas::ForceUpdateCanvases();
        return canvas;
    }

    /// A child rect at `x, y` (look-sheet units: from the parent's top-left, y down) of w x h.
    static RectTransform& Place(Transform& parent, const std::string& name, float x, float y, float w,
                                float h) {
        GameObject& object = GameObject::Create<RectTransform>(name, &parent);
        auto& rt = static_cast<RectTransform&>(object.transform());
        rt.SetAnchors(Vector2(0, 1), Vector2(0, 1));
        rt.SetPivot(Vector2(0, 1));
        rt.SetSizeDelta(Vector2(w, h));
        rt.SetAnchoredPosition(Vector2(x, -y));
        return rt;
    }

    template <class G = Image>
    static G& PlaceGraphic(Transform& parent, const std::string& name, float x, float y, float w, float h) {
        return Place(parent, name, x, y, w, h).gameObject().template AddComponent<G>();
    }

    /// One frame: input injected by `inject` between Input::BeginFrame and EndFrame, then the main loop.
    static void Frame(const std::function<void()>& inject = {}) {
        Input::BeginFrame();
        if (inject) inject();
        Input::EndFrame(1.0f / 60.0f);
        MainLoop::RunFrame();
    }

    /// Screen pixels (y up) of a look-sheet point on the 1920x1080 reference canvas at 1280x720.
    static Vector2 Screen720(float x, float y) { return Vector2(x * 2 / 3.0f, 720 - y * 2 / 3.0f); }
};

} // namespace uitest
