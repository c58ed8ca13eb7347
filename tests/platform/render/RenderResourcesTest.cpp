// Shaders, textures and render textures on a real offscreen context: errors that name their source,
// orientation of offscreen pictures, and GPU objects that outlive the window.
#include "platform/os/Log.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "tests/platform/render/PixelStats.h"
#include "tests/platform/render/RenderTestWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using zarn::test::Coverage;

namespace {
constexpr Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255};

constexpr const char* vertexOk = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";

class RenderResourcesTest : public ::testing::TestWithParam<GlApi> {
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()) << gl.error(); }
    zarn::test::RenderTestWindow gl{GetParam()};
};

TEST_P(RenderResourcesTest, ShaderErrorsNameTheShaderStageAndSourceLine) {
    // Line 4 of the file (the version line counts) uses an undeclared name.
    const char* broken = "#version 330 core\nlayout(location = 0) out vec4 fragColor;\nvoid main() {\n"
                         "    fragColor = missingColour;\n}\n";
    auto shader = Shader::Compile("panel", vertexOk, broken);
    ASSERT_FALSE(shader);
    EXPECT_THAT(shader.error(), StartsWith("panel: fragment shader: "));
    EXPECT_THAT(shader.error(), HasSubstr(":4("));
    EXPECT_THAT(shader.error(), HasSubstr("missingColour"));

    const char* good = "layout(location = 0) out vec4 fragColor;\nuniform vec4 uTint;\n"
                       "void main() { fragColor = uTint; }\n";
    auto fine = Shader::Compile("tint", vertexOk, good);
    ASSERT_TRUE(fine) << fine.error();
    EXPECT_GE(fine->Location("uTint"), 0);
    EXPECT_EQ(fine->Location("uNotThere"), -1);
}

TEST_P(RenderResourcesTest, RenderTextureHoldsThePictureBottomRowFirst) {
    auto target = RenderTexture::Create(64, 32);
    ASSERT_TRUE(target) << target.error();
    target->Bind();
    Renderer::Device().Clear(0, 0, 0, 1);
    gl.batch->Begin(64, 32);
    gl.batch->FillRect(0, 0, 64, 16, red);
    gl.batch->FillRect(0, 16, 64, 16, green);
    gl.batch->End();
    const Bitmap picture = target->ReadPixels();
    EXPECT_EQ(Coverage(picture, {0, 0, 64, 16}, red), 1.0) << "ReadPixels gives the top first";
    EXPECT_EQ(Coverage(picture, {0, 16, 64, 16}, green), 1.0);

    // Drawn back with v from 1 to 0 it stands upright in the window.
    const Bitmap shown = gl.Frame([&](Batch2D& b) {
        b.DrawImage(target->colorTexture(), 0, 0, 256, 128, {255, 255, 255, 255}, 0, 1, 1, 0);
    });
    // (Bilinear filtering blends the few rows where the halves meet.)
    EXPECT_EQ(Coverage(shown, {0, 0, 256, 60}, red), 1.0);
    EXPECT_EQ(Coverage(shown, {0, 68, 256, 60}, green), 1.0);
}

TEST_P(RenderResourcesTest, TextureUpdateReplacesOnlyItsRectangle) {
    auto atlas = Texture::Create(4, 4, TextureFormat::Alpha8, std::vector<std::uint8_t>(16, 0).data(),
                                 {FilterMode::Point, WrapMode::Clamp});
    ASSERT_TRUE(atlas) << atlas.error();
    const std::uint8_t glyph[2] = {255, 255};
    atlas->Update(2, 1, 2, 1, glyph); // row 1, right half
    const Bitmap image = gl.Frame([&](Batch2D& b) { b.DrawImage(*atlas, 0, 0, 256, 256, red); });
    EXPECT_EQ(Coverage(image, {128, 64, 128, 64}, red), 1.0);
    EXPECT_EQ(Coverage(image, {0, 0, 256, 64}, red), 0.0);
    EXPECT_EQ(Coverage(image, {0, 64, 128, 64}, red), 0.0);
}

TEST_P(RenderResourcesTest, ExpectedFailuresAreErrorsThatSayWhat) {
    auto missing = Texture::Load("/nonexistent/zarn/tile.png");
    ASSERT_FALSE(missing);
    EXPECT_THAT(missing.error(), HasSubstr("/nonexistent/zarn/tile.png"));

    auto empty = Texture::Create(0, 16, TextureFormat::Rgba8, nullptr);
    ASSERT_FALSE(empty);
    EXPECT_THAT(empty.error(), HasSubstr("0x16"));

    auto huge = RenderTexture::Create(1 << 20, 4);
    EXPECT_FALSE(huge);
}

TEST_P(RenderResourcesTest, LiveObjectCountsFollowEveryKindMadeAndGivenBack) {
    // The soak's leak check reads these: each kind must count up when made and down when released.
    const GlLiveObjects before = GlDevice::LiveObjects();
    {
        auto target = RenderTexture::Create(16, 16, true); // a texture, a framebuffer and a renderbuffer
        ASSERT_TRUE(target) << target.error();
        auto shader = Shader::Compile("live", vertexOk,
                                      "layout(location = 0) out vec4 c;\nvoid main() { c = vec4(1.0); }\n");
        ASSERT_TRUE(shader) << shader.error();
        Mesh mesh; // a vertex array and two buffers once uploaded
        mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
        ASSERT_TRUE(mesh.Upload());
        GlLiveObjects expected = before;
        expected.textures += 1, expected.framebuffers += 1, expected.renderbuffers += 1;
        expected.programs += 1, expected.vertexArrays += 1, expected.buffers += 2;
        EXPECT_EQ(GlDevice::LiveObjects(), expected);
    }
    EXPECT_EQ(GlDevice::LiveObjects(), before);
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderResourcesTest, ::testing::Values(GlApi::DesktopCore, GlApi::Es),
                         [](const auto& info) { return info.param == GlApi::Es ? "Es3" : "Core33"; });

TEST(RenderLifetimeTest, GpuObjectsOutlivingTheWindowAreReleasedWithoutGl) {
    Texture texture;
    RenderTexture target;
    {
        zarn::test::RenderTestWindow gl;
        ASSERT_TRUE(gl.ok()) << gl.error();
        auto made = Texture::Create(8, 8, TextureFormat::Rgba8, nullptr);
        auto rt = RenderTexture::Create(8, 8);
        ASSERT_TRUE(made && rt);
        texture = std::move(*made);
        target = std::move(*rt);
    }
    EXPECT_FALSE(Renderer::HasDevice());
    texture = Texture(); // must not touch GL: the context is gone
    target = RenderTexture();

    // A new window's device is a new generation: names from the old one are never deleted on it.
    zarn::test::RenderTestWindow again;
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_TRUE(Renderer::HasDevice());
}

TEST(ShaderSourceTest, EsContextsGetTheirVersionLineAndKeepLineNumbers) {
    const std::string es = Shader::Prepare("#version 330 core\nvoid main() {}\n", true);
    EXPECT_THAT(es, StartsWith("#version 300 es\nprecision highp float;"));
    EXPECT_THAT(es, HasSubstr("#line 2\nvoid main() {}"));
    EXPECT_EQ(es.find("330"), std::string::npos);
    EXPECT_THAT(Shader::Prepare("void main() {}\n", false),
                StartsWith("#version 330 core\n#line 1\nvoid main"));
}

} // namespace
