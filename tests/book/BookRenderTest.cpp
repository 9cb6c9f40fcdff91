// The book drawn on a real device and read back as pixels where a fault would show: culling
// keeps the faces that face the viewer, the light falls from its side, the pages stand in front
// of the darkened screen, the closed covers are there, done and open markers differ, and missing
// meshes draw nothing without breaking the frame. The render-state switches are checked on a
// device without GL.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BookWorld.h"
#include "e2e/FrameFiles.h"
#include "base/SaveData.h"
#include "book/BookLayout.h"
#include "book/BookPoses.h"
#include "book/BookRenderStates.h"
#include "platform/SpriteBatch.h"

namespace {

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
int Red(uint32_t c) { return Channel(c, 16); }
int Green(uint32_t c) { return Channel(c, 8); }
int Blue(uint32_t c) { return Channel(c, 0); }
uint32_t At(const std::vector<uint32_t>& f, int x, int y) { return f[static_cast<size_t>(y) * plat::kFrameWidth + x]; }

// The summed colour difference of two frames over a square.
long Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int cx, int cy, int half) {
    long sum = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            for (int s : {0, 8, 16}) sum += std::abs(Channel(At(a, x, y), s) - Channel(At(b, x, y), s));
    return sum;
}

class BookRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveData = SSaveData{};
        m_world = std::make_unique<booktest::BookWorld>(TOLVAREN_BIN_DIR);
        if (!m_world->Ok()) GTEST_SKIP() << "no OpenGL here, or no book content";
        m_world->book.FrameMove(0.0f, 0.0f, true);   // the buttons of this visit
    }
    void TearDown() override {
        m_world.reset();
        g_saveData = SSaveData{};
    }

    // A lit triangle list under the book states, white, at the given world transform.
    void DrawLit(const std::vector<MeshVertex>& vertices, const plat::Matrix& world) {
        plat::Device& d = m_world->Device();
        d.SetTransform(plat::TransformType::World, world);
        d.SetTexture(0, nullptr);
        d.SetFVF(plat::FVF_XYZ | plat::FVF_NORMAL | plat::FVF_TEX1);
        d.DrawPrimitiveUP(plat::PrimitiveType::TriangleList, static_cast<uint32_t>(vertices.size() / 3), vertices.data(),
                          sizeof(MeshVertex));
    }
    void BeginRaw() {
        plat::Device& d = m_world->Device();
        d.Clear(0xFF000000, 1.0f);
        d.BeginScene();
        BeginFrameStates(&d);
        SetBookRenderStates(&d, false);
    }
    std::vector<uint32_t> EndRaw() {
        plat::Device& d = m_world->Device();
        RestoreSpriteRenderStates(&d);
        EndFrameStates(&d);
        d.EndScene();
        return m_world->Pixels();
    }

    std::unique_ptr<booktest::BookWorld> m_world;
};

// A square of half size h facing -z at z = 0, its two triangles wound as given.
std::vector<MeshVertex> Square(float cx, float cy, float h, bool clockwise) {
    const MeshVertex a{cx - h, cy + h, 0, 0, 0, -1, 0, 0}, b{cx + h, cy + h, 0, 0, 0, -1, 1, 0},
        c{cx + h, cy - h, 0, 0, 0, -1, 1, 1}, d{cx - h, cy - h, 0, 0, 0, -1, 0, 1};
    if (clockwise) return {a, b, c, a, c, d};
    return {a, c, b, a, d, c};
}

TEST_F(BookRenderTest, CullingKeepsFacesThatRunClockwiseForTheViewer) {
    BeginRaw();
    plat::Matrix identity;
    plat::MatrixIdentity(&identity);
    DrawLit(Square(-400, 0, 150, true), identity);
    DrawLit(Square(400, 0, 150, false), identity);
    const std::vector<uint32_t> f = EndRaw();
    e2e::KeepFrame("book", "test-culling", f);
    EXPECT_GT(Green(At(f, 512 - 158, 384)), 200);   // the clockwise square, lit
    EXPECT_LT(Green(At(f, 512 + 158, 384)), 10);    // the other one culled
}

TEST_F(BookRenderTest, LightFallsFromItsSide) {
    // The light travels towards +x, +y, +z: a face turned towards -x and -y catches more of it.
    BeginRaw();
    struct Tilt { float ry, x; };
    for (const Tilt t : {Tilt{1.2f, -400}, Tilt{-1.2f, 400}}) {
        plat::Matrix turn, move, world;
        plat::MatrixRotationY(&turn, t.ry);
        plat::MatrixTranslation(&move, t.x, 0, 0);
        plat::MatrixMultiply(&world, &turn, &move);
        DrawLit(Square(0, 0, 150, true), world);
    }
    plat::Matrix up, move, world;
    plat::MatrixRotationX(&up, -1.2f);
    plat::MatrixTranslation(&move, 0, 300, 0);
    plat::MatrixMultiply(&world, &up, &move);
    DrawLit(Square(0, 0, 100, true), world);
    const std::vector<uint32_t> f = EndRaw();
    e2e::KeepFrame("book", "test-light", f);
    // saturate(ambient 0.314 + N.L): 0.76 turned to the light, 0.58 turned away.
    const int toward = Green(At(f, 512 - 158, 384)), away = Green(At(f, 512 + 158, 384));
    EXPECT_NEAR(toward, 193, 8);
    EXPECT_NEAR(away, 147, 8);
}

TEST_F(BookRenderTest, ChapterPageStandsLitInFrontOfTheDarkenedScreen) {
    m_world->Draw(IL_CHAPTER_PAGE, 2, 0.0f);
    const std::vector<uint32_t> f = m_world->Pixels();
    e2e::KeepFrame("book", "test-chapter-page", f);
    const uint32_t rightPage = At(f, 880, 680), leftPage = At(f, 250, 400), picture = At(f, 715, 220),
                   darkened = At(f, 1010, 400);
    EXPECT_GT(Red(rightPage), 200) << std::hex << rightPage;    // parchment, fully lit
    EXPECT_GT(Green(rightPage), 180) << std::hex << rightPage;
    EXPECT_GT(Red(leftPage), 170) << std::hex << leftPage;      // the turned page, in front
    EXPECT_GT(Blue(picture), Red(picture)) << std::hex << picture;   // the chapter's night sky
    EXPECT_LT(Red(darkened) + Green(darkened), 90) << std::hex << darkened;
}

TEST_F(BookRenderTest, ClosedBookShowsItsCoverInTheCorner) {
    m_world->Draw(IL_MENU, 0, 0.0f);
    const std::vector<uint32_t> withBook = m_world->Pixels();
    e2e::KeepFrame("book", "test-menu", withBook);
    const uint32_t cover = At(withBook, 40, 700);
    EXPECT_GT(Red(cover), Green(cover) + 25) << std::hex << cover;   // red leather, not culled
    for (CMeshInstance& instance : g_meshInstances) instance.m_kind = MESH_KIND_NONE;
    m_world->Draw(IL_MENU, 0, 0.0f);
    EXPECT_GT(Difference(withBook, m_world->Pixels(), 40, 700, 10), 2000);
}

TEST_F(BookRenderTest, FinishedAndOpenMarkersDiffer) {
    g_levelIndex = 5;
    m_world->Draw(IL_MENU, 0, 0.0f);
    const std::vector<uint32_t> open = m_world->Pixels();
    g_levelResults[3] = 1 | (3 << 1) | (1 << 3);   // finished, three stars, chain mode
    m_world->Draw(IL_MENU, 0, 0.0f);
    const std::vector<uint32_t> done = m_world->Pixels();
    e2e::KeepFrame("book", "test-markers-done", done);
    const BookMarkerPlace m3 = BookMarker(3), m8 = BookMarker(8);
    EXPECT_GT(Difference(open, done, static_cast<int>(m3.x), static_cast<int>(m3.y) + 20, 30), 20000);
    EXPECT_EQ(Difference(open, done, static_cast<int>(m8.x), static_cast<int>(m8.y), 20), 0);
}

TEST_F(BookRenderTest, MissingMeshesAndTexturesDrawNothingOfTheirOwn) {
    g_meshManager.OnDestroyDevice();   // every record without buffers
    g_bookTextures.fill(-1);
    for (int mode : {IL_MENU, IL_CHAPTER_PAGE, IL_START_LEVEL, IL_FROM_CAPTURE}) {
        for (int step = 0; step < 5; ++step) m_world->Draw(mode, step, 0.5f);
    }
    const std::vector<uint32_t> f = m_world->Pixels();
    EXPECT_EQ(f.size(), size_t(plat::kFrameWidth) * plat::kFrameHeight);
}

TEST(BookRenderStates, AlphaTestOnlyWhenAskedAndSupportedThenEverythingBack) {
    plat::Device d;
    plat::SpriteBatch batch(&d);
    plat::SpriteBatch* old = g_pSprite;
    g_pSprite = &batch;
    InitDrawingObjects();
    batch.Begin(plat::SPRITE_ALPHABLEND | plat::SPRITE_OBJECTSPACE);
    auto texture = std::make_unique<plat::Texture>(4, 4);
    batch.Draw(texture.get(), nullptr, nullptr, nullptr, 0xFFFFFFFF);
    const uint16_t caps = g_renderCaps;
    struct Case { bool asked, supported, testOn; };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        g_renderCaps = c.supported ? RENDERCAPS_ALPHA_GEQUAL : 0;
        d.SetRenderState(plat::RS::AlphaTestEnable, 0);
        SetBookRenderStates(&d, c.asked);
        EXPECT_EQ(batch.QueuedCount(), 0u);   // flushed in the sprite states first
        EXPECT_EQ(d.GetRenderState(plat::RS::AlphaTestEnable), c.testOn ? 1u : 0u);
        if (c.testOn) {
            EXPECT_EQ(d.GetRenderState(plat::RS::AlphaRef), 0x90u);
            EXPECT_EQ(d.GetRenderState(plat::RS::AlphaFunc), plat::CMP_GREATEREQUAL);
            EXPECT_EQ(d.GetTextureStageState(0, plat::TSS::AlphaOp), plat::TOP_SELECTARG1);
        }
        EXPECT_EQ(d.GetRenderState(plat::RS::CullMode), plat::CULL_CCW);
        EXPECT_EQ(d.GetRenderState(plat::RS::Lighting), 1u);
        EXPECT_EQ(d.GetRenderState(plat::RS::ZEnable), 1u);
        EXPECT_EQ(d.GetRenderState(plat::RS::ShadeMode), plat::SHADE_GOURAUD);
        RestoreSpriteRenderStates(&d);
        EXPECT_EQ(d.GetRenderState(plat::RS::AlphaTestEnable), 0u);
        EXPECT_EQ(d.GetRenderState(plat::RS::CullMode), plat::CULL_NONE);
        EXPECT_EQ(d.GetRenderState(plat::RS::Lighting), 0u);
        EXPECT_EQ(d.GetRenderState(plat::RS::ZEnable), 0u);
        EXPECT_EQ(d.GetRenderState(plat::RS::ZWriteEnable), 0u);
        EXPECT_EQ(d.GetRenderState(plat::RS::ShadeMode), plat::SHADE_FLAT);
        EXPECT_EQ(d.GetTextureStageState(0, plat::TSS::AlphaOp), plat::TOP_MODULATE);
        EXPECT_EQ(d.GetTransform(plat::TransformType::Projection).m[0][0], g_matOrtho.m[0][0]);
    }
    batch.End();
    g_renderCaps = caps;
    g_pSprite = old;
}

} // namespace
