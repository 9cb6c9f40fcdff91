// The drawing device: its starting states, what it refuses, and frames drawn with real GL
// (colour, lighting, shading, alpha test, culling, depth, two stages, meshes, the capture, the
// program for each state combination and the state it keeps between draws).
#include "GfxTestSupport.h"

#include <cmath>

using namespace plat;
using gfxtest::Near;

namespace {

TEST(GfxDeviceHeadless, StartsWithTheClassicDefaults) {
    Device d;
    struct RsCase { RS state; uint32_t value; };
    const RsCase rs[] = {
        {RS::Ambient, 0}, {RS::Lighting, 1}, {RS::CullMode, CULL_CCW}, {RS::ZEnable, 1}, {RS::ZWriteEnable, 1},
        {RS::AlphaBlendEnable, 0}, {RS::SrcBlend, BLEND_ONE}, {RS::DestBlend, BLEND_ZERO},
        {RS::AlphaTestEnable, 0}, {RS::AlphaFunc, CMP_ALWAYS}, {RS::ShadeMode, SHADE_GOURAUD},
    };
    for (const auto& c : rs) EXPECT_EQ(d.GetRenderState(c.state), c.value) << "state " << int(c.state);
    struct TssCase { int stage; TSS state; uint32_t value; };
    const TssCase tss[] = {
        {0, TSS::ColorOp, TOP_MODULATE}, {0, TSS::ColorArg1, TA_TEXTURE}, {0, TSS::ColorArg2, TA_CURRENT},
        {0, TSS::AlphaOp, TOP_SELECTARG1}, {0, TSS::AlphaArg1, TA_TEXTURE},
        {1, TSS::ColorOp, TOP_DISABLE}, {1, TSS::AlphaOp, TOP_DISABLE},
    };
    for (const auto& c : tss) EXPECT_EQ(d.GetTextureStageState(c.stage, c.state), c.value);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(d.GetSamplerState(s, SS::MinFilter), FILTER_POINT);
        EXPECT_EQ(d.GetSamplerState(s, SS::MagFilter), FILTER_POINT);
        EXPECT_EQ(d.GetSamplerState(s, SS::AddressU), ADDRESS_WRAP);
        EXPECT_EQ(d.GetSamplerState(s, SS::AddressV), ADDRESS_WRAP);
    }
    const Matrix& world = d.GetTransform(TransformType::World);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(world(r, c), r == c ? 1.0f : 0.0f);
}

TEST(GfxDeviceHeadless, CountsDrawsAndRefusesWhatItCannotRead) {
    Device d;
    ASSERT_FALSE(d.HasGL());
    const ScreenVertex quad[4] = {};
    d.SetFVF(FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1);
    EXPECT_EQ(d.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, 28), S_OK);
    EXPECT_EQ(d.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, 24), E_INVALIDARG);   // stride too short
    EXPECT_EQ(d.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, nullptr, 28), E_INVALIDARG);
    d.SetFVF(FVF_NORMAL);                                                                        // no position
    EXPECT_EQ(d.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, quad, 28), E_INVALIDARG);
    EXPECT_EQ(d.DrawCallCount(), 1u);
    EXPECT_EQ(d.PrimitiveCount(), 2u);

    // Indexed draws: every index must name a whole vertex of the stream.
    VertexBuffer vb(3 * 32);
    IndexBuffer ib(6);
    uint16_t* idx = ib.Lock();
    const uint16_t values[6] = {0, 1, 2, 0, 2, 3};
    std::copy(values, values + 6, idx);
    d.SetFVF(FVF_XYZ | FVF_NORMAL | FVF_TEX1);
    d.SetStreamSource(0, &vb, 0, 32);
    d.SetIndices(&ib);
    EXPECT_EQ(d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0, 1), S_OK);
    EXPECT_EQ(d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), E_INVALIDARG);  // index 3
    EXPECT_EQ(d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 3, 2), E_INVALIDARG);  // past the indices
    EXPECT_EQ(d.DrawIndexedPrimitive(PrimitiveType::TriangleList, -1, 0, 3, 0, 1), E_INVALIDARG); // below vertex 0
    EXPECT_EQ(d.DrawCallCount(), 2u);
}

TEST(GfxDeviceHeadless, CaptureChecksItsRectangles) {
    Device d;
    Texture t(512, 512);
    EXPECT_EQ(d.CopyFrameToTexture(&t, {0, 0, 512, 384}, {0, 0, 1024, 768}), S_OK);
    EXPECT_EQ(d.CopyFrameToTexture(&t, {0, 0, 513, 384}, {0, 0, 1024, 768}), E_INVALIDARG);
    EXPECT_EQ(d.CopyFrameToTexture(&t, {0, 0, 512, 384}, {0, 0, 1025, 768}), E_INVALIDARG);
    EXPECT_EQ(d.CopyFrameToTexture(nullptr, {0, 0, 512, 384}, {0, 0, 1024, 768}), E_INVALIDARG);
}

class GfxDeviceGl : public gfxtest::GlTest {};

TEST_F(GfxDeviceGl, UntexturedQuadShowsItsColourAndAlpha) {
    gfxtest::Set2DStates(*m_device);
    ScreenQuad(0, 0, 100, 100, 0xFFFFFFFF);
    // The pause overlay: no texture, black at alpha 0x99 over white leaves 0x66.
    m_device->SetTexture(0, nullptr);
    m_device->SetRenderState(RS::AlphaBlendEnable, 1);
    m_device->SetRenderState(RS::SrcBlend, BLEND_SRCALPHA);
    m_device->SetRenderState(RS::DestBlend, BLEND_INVSRCALPHA);
    ScreenQuad(0, 0, 50, 100, 0x99000000);
    ScreenQuad(200, 0, 300, 100, 0xFF20C040);
    EXPECT_TRUE(Near(Pixel(10, 10) & 0xFFFFFF, 0x666666));
    EXPECT_TRUE(Near(Pixel(60, 10), 0xFFFFFFFF));
    EXPECT_TRUE(Near(Pixel(250, 50) & 0xFFFFFF, 0x20C040));
    // Pixel edges: a quad from 200 to 300 covers columns 200..299 exactly.
    EXPECT_TRUE(Near(Pixel(199, 50) & 0xFFFFFF, 0));
    EXPECT_TRUE(Near(Pixel(300, 50) & 0xFFFFFF, 0));
}

TEST_F(GfxDeviceGl, LitTriangleIsAmbientPlusDiffuseTimesCosine) {
    gfxtest::Set2DStates(*m_device);
    m_device->SetRenderState(RS::Lighting, 1);
    m_device->SetRenderState(RS::Ambient, 0xFF202020);
    Material mat;
    mat.diffuse = {0.5f, 1.0f, 0.25f, 1.0f};
    mat.ambient = {1, 1, 1, 1};
    m_device->SetMaterial(mat);
    Light light;
    light.type = LIGHT_DIRECTIONAL;
    light.diffuse = {1, 1, 1, 1};
    light.direction = {0.0f, 0.6f, 0.8f};   // travels away from the viewer: N.(-dir) = 0.8 for N = (0, 0, -1)
    m_device->SetLight(0, light);
    m_device->LightEnable(0, true);
    struct V { float x, y, z, nx, ny, nz; };
    const V tri[3] = {{100, 100, 0.5f, 0, 0, -1}, {300, 100, 0.5f, 0, 0, -1}, {100, 300, 0.5f, 0, 0, -1}};
    m_device->SetFVF(FVF_XYZ | FVF_NORMAL);
    ASSERT_EQ(m_device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, sizeof(V)), S_OK);
    // 32/255 + (0.5, 1, 0.25) * 0.8
    EXPECT_TRUE(Near(Pixel(150, 150), 0xFF86EC53));

    // Switched off, the light leaves only the ambient part.
    m_device->LightEnable(0, false);
    ASSERT_EQ(m_device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, sizeof(V)), S_OK);
    Reread();
    EXPECT_TRUE(Near(Pixel(150, 150), 0xFF202020));
}

TEST_F(GfxDeviceGl, FlatShadingTakesTheFirstVertex) {
    gfxtest::Set2DStates(*m_device);
    const ScreenVertex tri[3] = {{100, 100, 0, 1, 0xFFFF0000, 0, 0}, {400, 100, 0, 1, 0xFF00FF00, 0, 0},
                                 {100, 400, 0, 1, 0xFF0000FF, 0, 0}};
    m_device->SetFVF(FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1);
    struct Case { uint32_t mode; bool uniform; };
    for (const Case c : {Case{SHADE_FLAT, true}, Case{SHADE_GOURAUD, false}}) {
        m_device->Clear(0xFF000000, 1);
        m_device->SetRenderState(RS::ShadeMode, c.mode);
        ASSERT_EQ(m_device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, sizeof tri[0]), S_OK);
        Reread();
        EXPECT_EQ(Near(Pixel(300, 150), 0xFFFF0000, 8), c.uniform) << "mode " << c.mode;
        EXPECT_EQ(Near(Pixel(120, 300), 0xFFFF0000, 8), c.uniform) << "mode " << c.mode;
    }
}

TEST_F(GfxDeviceGl, AlphaTestGreaterOrEqualAtTheBookReference) {
    gfxtest::Set2DStates(*m_device);
    m_device->SetRenderState(RS::AlphaTestEnable, 1);
    m_device->SetRenderState(RS::AlphaRef, 0x90);
    m_device->SetRenderState(RS::AlphaFunc, CMP_GREATEREQUAL);
    auto texture = gfxtest::SolidTexture(4, 4, 0);
    m_device->SetTexture(0, texture.get());
    // The book's setting: alpha from the texture alone.
    m_device->SetTextureStageState(0, TSS::AlphaOp, TOP_SELECTARG1);
    m_device->SetTextureStageState(0, TSS::AlphaArg1, TA_TEXTURE);
    struct Case { uint32_t alpha; bool drawn; };
    const Case cases[] = {{0x8F, false}, {0x90, true}, {0xFF, true}, {0x00, false}};
    int x = 0;
    for (const Case& c : cases) {
        std::fill_n(texture->Pixels(), 16, c.alpha << 24 | 0x00FFFFFF);
        texture->MarkDirty();
        ScreenQuad(static_cast<float>(x), 0, static_cast<float>(x + 50), 50, 0xFFFFFFFF);
        EXPECT_EQ(Near(Pixel(x + 25, 25) & 0xFFFFFF, 0xFFFFFF), c.drawn) << "alpha " << c.alpha;
        x += 100;
    }
}

// Two triangles, one clockwise on screen (y down) and one counter-clockwise, drawn pre-transformed
// and through the 2-D projection: the winding must be judged the same way in both.
TEST_F(GfxDeviceGl, CullingJudgesWindingOnScreen) {
    struct Case { uint32_t cull; bool cwKept; bool ccwKept; };
    const Case cases[] = {{CULL_CCW, true, false}, {CULL_CW, false, true}, {CULL_NONE, true, true}};
    for (bool transformed : {false, true}) {
        for (const Case& c : cases) {
            m_device->Clear(0xFF000000, 1);
            gfxtest::Set2DStates(*m_device);
            m_device->SetRenderState(RS::CullMode, c.cull);
            // Clockwise as seen: right, then down-left.
            const float cw[3][2] = {{100, 100}, {200, 100}, {100, 200}};
            const float ccw[3][2] = {{400, 100}, {400, 200}, {500, 100}};
            for (const auto* tri : {cw, ccw}) {
                if (transformed) {
                    struct V { float x, y, z; uint32_t color; };
                    const V v[3] = {{tri[0][0], tri[0][1], 0, 0xFFFFFFFF}, {tri[1][0], tri[1][1], 0, 0xFFFFFFFF},
                                    {tri[2][0], tri[2][1], 0, 0xFFFFFFFF}};
                    m_device->SetFVF(FVF_XYZ | FVF_DIFFUSE);
                    ASSERT_EQ(m_device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]), S_OK);
                } else {
                    const ScreenVertex v[3] = {{tri[0][0], tri[0][1], 0, 1, 0xFFFFFFFF, 0, 0},
                                               {tri[1][0], tri[1][1], 0, 1, 0xFFFFFFFF, 0, 0},
                                               {tri[2][0], tri[2][1], 0, 1, 0xFFFFFFFF, 0, 0}};
                    m_device->SetFVF(FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1);
                    ASSERT_EQ(m_device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]), S_OK);
                }
            }
            Reread();
            EXPECT_EQ(Pixel(120, 120) == 0xFFFFFFFF, c.cwKept) << "cull " << c.cull << " transformed " << transformed;
            EXPECT_EQ(Pixel(420, 120) == 0xFFFFFFFF, c.ccwKept) << "cull " << c.cull << " transformed " << transformed;
        }
    }
}

// The book's camera: perspective, look-at from z = -2500, depth on. World y points up on screen,
// and a nearer surface hides a farther one drawn after it.
TEST_F(GfxDeviceGl, PerspectiveCameraWithDepth) {
    Matrix world, view, proj;
    MatrixIdentity(&world);
    const Vec3 eye{0, 0, -2500}, at{0, 0, 0}, up{0, 1, 0};
    MatrixLookAtLH(&view, &eye, &at, &up);
    MatrixPerspectiveFovLH(&proj, 0.785375f, 1.3333334f, 1, 10000);
    m_device->SetTransform(TransformType::World, world);
    m_device->SetTransform(TransformType::View, view);
    m_device->SetTransform(TransformType::Projection, proj);
    m_device->SetRenderState(RS::Lighting, 0);
    m_device->SetRenderState(RS::CullMode, CULL_NONE);
    m_device->SetRenderState(RS::ZEnable, 1);
    m_device->SetRenderState(RS::ZWriteEnable, 1);
    struct V { float x, y, z; uint32_t color; };
    // Near: the upper half (y 0..100) at z = 0, red. Far: a large square at z = 500, green, drawn after.
    const V nearQuad[4] = {{-100, 100, 0, 0xFFFF0000}, {100, 100, 0, 0xFFFF0000}, {-100, 0, 0, 0xFFFF0000},
                           {100, 0, 0, 0xFFFF0000}};
    const V farQuad[4] = {{-400, 400, 500, 0xFF00FF00}, {400, 400, 500, 0xFF00FF00}, {-400, -400, 500, 0xFF00FF00},
                          {400, -400, 500, 0xFF00FF00}};
    m_device->SetFVF(FVF_XYZ | FVF_DIFFUSE);
    ASSERT_EQ(m_device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, nearQuad, sizeof(V)), S_OK);
    ASSERT_EQ(m_device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, farQuad, sizeof(V)), S_OK);
    // 100 units at distance 2500 with cot(fov / 2) = 2.414 span about 37 pixels of the 384 half-height.
    EXPECT_EQ(Pixel(512, 384 - 20), 0xFFFF0000u);        // above the centre: the near red quad
    EXPECT_EQ(Pixel(512, 384 + 20), 0xFF00FF00u);        // below: only the far one
    EXPECT_EQ(Pixel(512 + 45, 384 - 20), 0xFF00FF00u);   // beside the near quad
}

// Stage 1 modulates with its own texture through the second coordinate set (the mini-game's
// masked preview): the mask's right half is white, its left half black.
TEST_F(GfxDeviceGl, SecondStageModulatesThroughItsOwnCoordinates) {
    gfxtest::Set2DStates(*m_device);
    auto picture = gfxtest::SolidTexture(8, 8, 0xFF80FF40);
    auto mask = gfxtest::SolidTexture(2, 1, 0xFFFFFFFF);
    mask->Pixels()[0] = 0xFF000000;
    mask->MarkDirty();
    m_device->SetTexture(0, picture.get());
    m_device->SetTexture(1, mask.get());
    m_device->SetTextureStageState(1, TSS::ColorOp, TOP_MODULATE);
    m_device->SetTextureStageState(1, TSS::ColorArg1, TA_TEXTURE);
    m_device->SetTextureStageState(1, TSS::ColorArg2, TA_CURRENT);
    m_device->SetTextureStageState(1, TSS::AlphaOp, TOP_MODULATE);
    struct V { float x, y, z, rhw, u0, v0, u1, v1; };
    // The first set spans only the left half of its texture; the second the whole mask.
    const V quad[4] = {{0, 0, 0, 1, 0, 0, 0, 0}, {200, 0, 0, 1, 0.5f, 0, 1, 0},
                       {0, 100, 0, 1, 0, 1, 0, 1}, {200, 100, 0, 1, 0.5f, 1, 1, 1}};
    m_device->SetFVF(FVF_XYZRHW | FVF_TEX2);
    ASSERT_EQ(m_device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(V)), S_OK);
    EXPECT_TRUE(Near(Pixel(50, 50), 0xFF000000));
    EXPECT_TRUE(Near(Pixel(150, 50), 0xFF80FF40));
}

TEST_F(GfxDeviceGl, MeshFromVertexAndIndexBuffers) {
    gfxtest::Set2DStates(*m_device);
    auto texture = gfxtest::SolidTexture(4, 4, 0xFF3060F0);
    struct V { float x, y, z, nx, ny, nz, u, v; };
    VertexBuffer vb(4 * sizeof(V));
    auto* v = static_cast<V*>(vb.Lock());
    v[0] = {100, 100, 0, 0, 0, -1, 0, 0};
    v[1] = {200, 100, 0, 0, 0, -1, 1, 0};
    v[2] = {100, 200, 0, 0, 0, -1, 0, 1};
    v[3] = {200, 200, 0, 0, 0, -1, 1, 1};
    vb.Unlock();
    IndexBuffer ib(6);
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    std::copy(idx, idx + 6, ib.Lock());
    ib.Unlock();
    m_device->SetTexture(0, texture.get());
    m_device->SetFVF(FVF_XYZ | FVF_NORMAL | FVF_TEX1);
    m_device->SetStreamSource(0, &vb, 0, sizeof(V));
    m_device->SetIndices(&ib);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), S_OK);
    EXPECT_TRUE(Near(Pixel(150, 150), 0xFF3060F0));

    // Changed vertices reach GL again after a lock.
    static_cast<V*>(vb.Lock())[3].x = 400;
    vb.Unlock();
    ASSERT_EQ(m_device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), S_OK);
    Reread();
    EXPECT_TRUE(Near(Pixel(250, 190), 0xFF3060F0));
}

// The capture keeps the picture upright, scales it down and is opaque even where the frame's
// alpha is not. It lands in the texture's own memory; a texture that lets its pixels go after
// upload (the game's capture, black until the first one) keeps a later capture in GL alone.
TEST_F(GfxDeviceGl, CaptureIsUprightOpaqueAndKeptInMemory) {
    struct Kind {
        const char* name;
        bool letsPixelsGo;
        uint32_t outside;   // texels the capture does not reach
    };
    for (const Kind kind : {Kind{"in memory", false, 0u}, Kind{"filled, let go after upload", true, 0xFF000000u}}) {
        SCOPED_TRACE(kind.name);
        auto capture = std::make_unique<Texture>(512, 512);
        if (kind.letsPixelsGo) {
            capture->Fill(kind.outside);
            capture->ReleasePixelsAfterUpload();
            EXPECT_FALSE(capture->PixelsInMemory());
        }
        const uint32_t bands[] = {0x40FF0000, 0x4000FF00};
        for (int round = 0; round < (kind.letsPixelsGo ? 2 : 1); ++round) {
            SCOPED_TRACE(round);
            const uint32_t band = bands[round] | 0xFF000000;
            gfxtest::Set2DStates(*m_device);
            m_device->SetTexture(0, nullptr);
            m_device->Clear(0x00102030, 1);
            ScreenQuad(0, 0, 1024, 100, bands[round]);   // top band, translucent alpha left in the frame
            ASSERT_EQ(m_device->CopyFrameToTexture(capture.get(), {0, 0, 512, 384}, {0, 0, 1024, 768}), S_OK);
            // Once GL alone holds it, a capture stays there.
            EXPECT_EQ(capture->PixelsInMemory(), round == 0);

            // Drawn back, it shows the same picture at half size.
            m_device->Clear(0xFF000000, 1);
            m_device->SetTexture(0, capture.get());
            ScreenQuad(0, 0, 1024, 1024, 0xFFFFFFFF);
            EXPECT_TRUE(Near(Pixel(20, 20), band));
            EXPECT_TRUE(Near(Pixel(20, 500), 0xFF102030));
            EXPECT_EQ(capture->PixelsInMemory(), !kind.letsPixelsGo);
        }
        const uint32_t* px = capture->Pixels();
        EXPECT_TRUE(Near(px[10 * 512 + 10], kind.letsPixelsGo ? 0xFF00FF00 : 0xFFFF0000));   // screen top -> row 0
        EXPECT_TRUE(Near(px[300 * 512 + 10], 0xFF102030));
        EXPECT_EQ(px[450 * 512 + 10], kind.outside);                // outside the destination: untouched
        m_device->SetTexture(0, nullptr);
    }
}

// Each combination of the shaping states has a program of its own. Drawn side by side in one
// frame, then again in the opposite order (every program is switched back to from another one),
// each must show what the classic pipeline gives, and the second pass needs no new programs.
TEST_F(GfxDeviceGl, EachStateCombinationGetsItsOwnProgramAndPixels) {
    gfxtest::Set2DStates(*m_device);
    auto texture = gfxtest::SolidTexture(4, 4, 0x80FF8040);
    constexpr uint32_t kDiffuse = 0xC0808080;
    struct Case {
        const char* name;
        bool textured;
        uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        uint32_t alphaFunc;   // 0: no alpha test; reference 0x90
        uint32_t expected;    // ARGB as the frame holds it (no blending)
    };
    const Case cases[] = {
        {"texture times diffuse", true, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_CURRENT, 0,
         0x80804020},
        {"texture colour, diffuse alpha", true, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_DIFFUSE,
         TA_CURRENT, 0, 0xC0FF8040},
        {"diffuse colour, modulated alpha", true, TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE,
         TA_DIFFUSE, 0, 0x60808080},
        {"stage off", true, TOP_DISABLE, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, TA_TEXTURE, TA_DIFFUSE, 0, kDiffuse},
        {"no texture bound", false, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, 0,
         kDiffuse},
        {"unknown op keeps the colour", true, 9, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_CURRENT, 0,
         0x80808080},
        {"alpha test passes", true, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_CURRENT,
         CMP_LESS, 0x80FF8040},
        {"alpha test drops", true, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_CURRENT,
         CMP_GREATER, 0xFF000000},
    };
    m_device->SetRenderState(RS::AlphaRef, 0x90);
    const auto draw = [&](size_t i) {
        const Case& c = cases[i];
        m_device->SetTexture(0, c.textured ? texture.get() : nullptr);
        m_device->SetTextureStageState(0, TSS::ColorOp, c.colorOp);
        m_device->SetTextureStageState(0, TSS::ColorArg1, c.colorArg1);
        m_device->SetTextureStageState(0, TSS::ColorArg2, c.colorArg2);
        m_device->SetTextureStageState(0, TSS::AlphaOp, c.alphaOp);
        m_device->SetTextureStageState(0, TSS::AlphaArg1, c.alphaArg1);
        m_device->SetTextureStageState(0, TSS::AlphaArg2, c.alphaArg2);
        m_device->SetRenderState(RS::AlphaTestEnable, c.alphaFunc != 0);
        m_device->SetRenderState(RS::AlphaFunc, c.alphaFunc ? c.alphaFunc : CMP_ALWAYS);
        const float x = static_cast<float>(i * 40);
        ScreenQuad(x, 0, x + 30, 30, kDiffuse);
    };
    for (size_t i = 0; i < std::size(cases); ++i) draw(i);
    const size_t programs = m_device->ProgramCount();
    EXPECT_GE(programs, std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(Near(Pixel(static_cast<int>(i * 40 + 15), 15), cases[i].expected)) << cases[i].name;

    m_device->Clear(0xFF000000, 1);
    for (size_t i = std::size(cases); i-- > 0;) draw(i);
    EXPECT_EQ(m_device->ProgramCount(), programs);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(Near(Pixel(static_cast<int>(i * 40 + 15), 15), cases[i].expected)) << cases[i].name << ", again";
}

// What changes while another program is in use reaches a program when it is used again: the
// alpha reference, the world transform, the texture on a stage (also a new texture that may
// get a deleted one's GL name), and depth written before a draw without depth test.
TEST_F(GfxDeviceGl, ChangesMadeUnderAnotherProgramAreNotLost) {
    gfxtest::Set2DStates(*m_device);
    auto white = gfxtest::SolidTexture(4, 4, 0x80FFFFFF);
    m_device->SetTexture(0, white.get());
    struct V { float x, y, z; uint32_t color; float u, v; };
    const auto transformedQuad = [&](float x0, float y0, float x1, float y1, uint32_t argb, float z = 0) {
        const V v[4] = {{x0, y0, z, argb, 0, 0}, {x1, y0, z, argb, 1, 0}, {x0, y1, z, argb, 0, 1}, {x1, y1, z, argb, 1, 1}};
        m_device->SetFVF(FVF_XYZ | FVF_DIFFUSE | FVF_TEX1);
        ASSERT_EQ(m_device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof v[0]), S_OK);
        Reread();
    };
    // Alpha 0x80 passes "greater or equal 0x80" ...
    m_device->SetRenderState(RS::AlphaTestEnable, 1);
    m_device->SetRenderState(RS::AlphaFunc, CMP_GREATEREQUAL);
    m_device->SetRenderState(RS::AlphaRef, 0x80);
    transformedQuad(0, 0, 20, 20, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(10, 10) & 0xFFFFFF, 0xFFFFFF));
    // ... then, with the test off, a pre-transformed quad (another program) while the reference
    // and the world transform change ...
    m_device->SetRenderState(RS::AlphaTestEnable, 0);
    ScreenQuad(100, 0, 120, 20, 0xFF00FF00);
    m_device->SetRenderState(RS::AlphaRef, 0x81);
    Matrix move;
    MatrixTranslation(&move, 0, 100, 0);
    m_device->SetTransform(TransformType::World, move);
    ScreenQuad(140, 0, 160, 20, 0xFF00FF00);
    // ... and the first program again: the new reference drops the quad, the new transform moves it.
    m_device->SetRenderState(RS::AlphaTestEnable, 1);
    transformedQuad(200, 0, 220, 20, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(210, 110), 0xFF000000));
    m_device->SetRenderState(RS::AlphaRef, 0x80);
    transformedQuad(200, 0, 220, 20, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(210, 110) & 0xFFFFFF, 0xFFFFFF));
    EXPECT_TRUE(Near(Pixel(210, 10), 0xFF000000));
    m_device->SetRenderState(RS::AlphaTestEnable, 0);
    MatrixIdentity(&move);
    m_device->SetTransform(TransformType::World, move);

    // A texture changed on the stage, and a texture made after another was deleted.
    auto red = gfxtest::SolidTexture(4, 4, 0xFFFF0000);
    m_device->SetTexture(0, red.get());
    ScreenQuad(300, 0, 320, 20, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(310, 10), 0xFFFF0000));
    red.reset();
    auto blue = gfxtest::SolidTexture(4, 4, 0xFF0000FF);
    m_device->SetTexture(0, blue.get());
    ScreenQuad(340, 0, 360, 20, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(350, 10), 0xFF0000FF));
    m_device->SetTexture(1, blue.get());   // the same texture on both stages, then a new one on the first
    m_device->SetTextureStageState(1, TSS::ColorOp, TOP_MODULATE);
    ScreenQuad(380, 0, 400, 20, 0xFFFFFFFF);
    blue.reset();
    m_device->SetTexture(1, nullptr);
    m_device->SetTextureStageState(1, TSS::ColorOp, TOP_DISABLE);
    auto green = gfxtest::SolidTexture(4, 4, 0xFF00FF00);
    m_device->SetTexture(0, green.get());
    ScreenQuad(420, 0, 440, 20, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(390, 10), 0xFF0000FF));
    EXPECT_TRUE(Near(Pixel(430, 10), 0xFF00FF00));

    // Depth written by a near quad survives 2-D drawing without depth: a far quad drawn after
    // stays hidden behind it.
    m_device->SetTexture(0, nullptr);
    m_device->SetRenderState(RS::ZEnable, 1);
    m_device->SetRenderState(RS::ZWriteEnable, 1);
    transformedQuad(500, 0, 540, 40, 0xFFFF0000, 0.2f);
    m_device->SetRenderState(RS::ZEnable, 0);
    ScreenQuad(600, 0, 620, 20, 0xFFFFFFFF);
    m_device->SetRenderState(RS::ZEnable, 1);
    transformedQuad(490, 0, 560, 40, 0xFF00FF00, 0.8f);
    EXPECT_TRUE(Near(Pixel(520, 20), 0xFFFF0000));
    EXPECT_TRUE(Near(Pixel(550, 20), 0xFF00FF00));
}

// A texture outlives the context it was first drawn with; the next context must upload it anew.
TEST(GfxDeviceContexts, TextureSurvivesANewContext) {
    auto texture = gfxtest::SolidTexture(4, 4, 0xFF00FF00);
    for (int round = 0; round < 2; ++round) {
        HeadlessContext context;
        if (!context.Ok()) GTEST_SKIP() << context.Error();
        Device& d = context.GetDevice();
        d.Clear(0xFF000000, 1);
        gfxtest::Set2DStates(d);
        d.SetTexture(0, texture.get());
        const ScreenVertex v[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0}, {64, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                   {0, 64, 0, 1, 0xFFFFFFFF, 0, 1}, {64, 64, 0, 1, 0xFFFFFFFF, 1, 1}};
        d.SetFVF(FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1);
        ASSERT_EQ(d.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof v[0]), S_OK);
        std::vector<uint32_t> frame;
        ASSERT_TRUE(d.ReadFramePixels(frame));
        EXPECT_EQ(frame[32 * kFrameWidth + 32], 0xFF00FF00u) << "round " << round;
    }
}

} // namespace
