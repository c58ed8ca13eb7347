// A fixture for 3D pass tests: a fresh object world and render settings, an offscreen 256x256 window on
// the chosen GL API, and helpers that place cameras and shapes and draw one frame through the 3D pass.
#pragma once

#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "tests/platform/render/PixelStats.h"
#include "tests/platform/render/RenderTestWindow.h"

#include <gtest/gtest.h>
#include <memory>

namespace zarn::test {

class Scene3dTest : public ::testing::TestWithParam<platform::GlApi> {
protected:
    static constexpr int size = RenderTestWindow::size;

    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << gl.error();
        ResetWorld();
    }
    /// No objects, default render settings, the screen the window's size.
    void ResetWorld() {
        platform::MainLoop::Reset();
        platform::RenderSettings::Reset();
        platform::Screen::width = gl.window->drawableWidth();
        platform::Screen::height = gl.window->drawableHeight();
    }
    void TearDown() override {
        platform::MainLoop::Reset(); // objects go while their GL device is still there
        platform::RenderSettings::Reset();
    }

    /// A camera at `position` looking along +Z, clearing to `background`.
    platform::Camera& MakeCamera(const platform::Vector3& position = {0, 0, 0},
                                 platform::Rgba8 background = {0, 0, 0, 255}) {
        auto& object = platform::GameObject::Create("Camera");
        object.transform().SetPosition(position);
        auto& camera = object.AddComponent<platform::Camera>();
        camera.clearFlags = platform::CameraClearFlags::SolidColor;
        camera.backgroundColor = {background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 1};
        return camera;
    }

    /// A shape with one shared material.
    platform::MeshRenderer& MakeShape(std::shared_ptr<platform::Mesh> mesh, const platform::Vector3& position,
                                      std::shared_ptr<platform::Material> material) {
        auto& object = platform::GameObject::Create(mesh->name);
        object.transform().SetPosition(position);
        object.AddComponent<platform::MeshFilter>(std::move(mesh));
        return object.AddComponent<platform::MeshRenderer>(std::move(material));
    }

    static std::shared_ptr<platform::Material> Unlit(platform::Color color) {
        auto m = std::make_shared<platform::Material>(platform::BuiltinShader::Unlit);
        m->color = color;
        return m;
    }

    /// Draws every camera and returns the window's picture; `stats` holds the frame's counters.
    platform::Bitmap Frame() {
        platform::Renderer::ResetStats();
        platform::Renderer::RenderCameras();
        stats = platform::Renderer::Stats();
        platform::Bitmap picture = gl.window->ReadBackBuffer();
        gl.window->SwapBuffers();
        return picture;
    }

    static double Brightness(const MeanColor& m) { return (m.r + m.g + m.b) / 3; }

    RenderTestWindow gl{GetParam()};
    platform::RenderStats stats;
};

} // namespace zarn::test
