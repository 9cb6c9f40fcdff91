// The screen object: one global that shows, by its state, the start-up screens (splashes,
// maker, loading), the main menu and story pages, the chapter background under the board, or
// a mini-game. The start-up screens live in StartupScreens.cpp, the object itself in Back.cpp.
#pragma once
#include <array>
#include <memory>
#include <vector>
#include "media/SpriteCollection.h"
#include "platform/GfxDevice.h"
#include "platform/GfxMath.h"
#include "platform/Result.h"
#include "platform/Texture.h"
#include "screens/BackObject.h"
#include "base/Geometry.h"
#include "base/Paths.h"

// Screen states. Careful: 2 and 3 are the reverse of the game states 2 (maker) and 3 (loading).
enum : int {
    BACK_NONE = 0,
    BACK_SPLASHES = 1,
    BACK_LOADING = 2,
    BACK_MAKER = 3,
    BACK_MAINMENU = 4,
    BACK_INTRO = 5,
    BACK_ENDING = 6,
    BACK_GAME_BACKGROUND = 7,
    BACK_HIDDEN_OBJECTS = 10,
    BACK_SWAP_TILES = 11,
    BACK_ROTATE_TILES = 12,
};

constexpr int MAX_SPLASHES = 10;
constexpr float BACK_ZOOM_SPEED = 0.1f;          // zoom units per second
constexpr float SPLASH_FADE_SECONDS = 0.5f;      // each side of a splash picture
constexpr float MAKER_PHASE_SECONDS = 1.0f;
constexpr int MAKER_PHASE_LEAVE = 4;             // the maker's phases 0..3 are shown
constexpr float DEFAULT_HINT_COST = 20.0f;

// One tile of the tile-swap and tile-rotate games.
struct SBackTile {
    int piece = 0;       // the picture piece shown: row x N + column of the place it belongs to
    int turn = 0;        // quarter turns clockwise, 0..3 (rotate game)
    int pending = 0;     // the piece taken in the middle of a swap (swap game)
    float timer = 0.0f;
    int state = 0;
};

// Opacity bytes of the start-up screens, pulled out so the fades can be checked without drawing.
// t is the seconds the splash has been shown.
uint32_t SplashAlphaByte(float duration, float t);
// timer runs down from 1 in each maker phase; phase 4 draws nothing (0).
uint32_t MakerAlphaByte(int phase, float timer);

class CBack {
public:
    CBack();
    ~CBack();
    CBack(const CBack&) = delete;
    CBack& operator=(const CBack&) = delete;

    void Release();
    HRESULT ChangeState(int state, int arg, int flag);
    void OnFrameMove(float dt, float time);
    void OnFrameRender();
    void SetZoom(float target, float cx, float cy);

    HRESULT OnCreateDevice(plat::Device* device);
    HRESULT OnResetDevice(plat::Device* device);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();

    // Chapter backgrounds and hidden-object items; nothing moves or draws here yet.
    void UpdateBackgroundObjects(float dt, float time);
    void RenderBackgroundObjects(float time);
    // The mini-games' shared frame; inactive until the mini-games are in.
    bool OnMiniGameClick(int x, int y);
    bool ShowMiniGameHint(int col, int row);
    void UpdateMiniGameMenuButton(float dt, float time);
    void RenderMiniGameHud(float time, float alpha);

    // The per-state drawing of OnFrameRender without the world matrix around it, so tests can
    // look at what was queued before the batch flushes.
    void RenderCurrentState();

    float m_time = 0.0f;
    plat::Device* m_pDevice = nullptr;                    // not owned
    SpriteCollection m_sprites;
    SpriteCollection m_mgSprites;
    std::unique_ptr<plat::Texture> m_texture;             // splash, maker or loading picture
    std::vector<std::unique_ptr<CBackObject>> m_objects;
    float m_zoomTarget = 1.0f;
    float m_zoom = 1.0f;
    plat::Vec2 m_zoomCentre;
    plat::Vec2 m_zoomOffset;
    int m_chapter = 0;
    std::array<int, 5> m_menuClicked{};
    std::array<float, 5> m_menuGlow{};
    int m_state = BACK_NONE;
    int m_phase = 0;
    float m_timer = 0.0f;
    float m_alpha = 0.0f;
    int m_frame = 0;
    int m_page = 0;
    int m_textCounter = 0;

    // Mini-game fields.
    float m_hintCharge = 0.0f;
    float m_hintCost = DEFAULT_HINT_COST;
    int m_hintKind = 0;
    float m_hintMarkTimer = 0.0f;
    std::array<plat::Vec2, 2> m_hintCells{};
    std::array<int, 50> m_objectOrder{};
    int m_toFind = 0;
    int m_found = 0;
    bool m_rotated = false;
    float m_angle = 0.0f;
    int m_cellPx = 0;
    int m_columns = 0;
    int m_rows = 0;
    int m_tileFrameOffset = 0;
    std::array<std::array<SBackTile, 20>, 20> m_tileCells{};
    int m_selected = 0;
    CPointXY m_selectedCell;

    // Splash list.
    int m_splashCount = 0;
    int m_splashIndex = 0;
    float m_splashTimer = 0.0f;
    std::array<std::array<char16_t, MAX_PATH_CHARS>, MAX_SPLASHES> m_splashPaths{};
    std::array<float, MAX_SPLASHES> m_splashDurations{};

    // Where the start-up screens hand over to the next game state; tests point it elsewhere.
    void (*m_setGameState)(int state, int argA, int argB);
    // The mini-games ask for the book or the ending through here (RequestGameState).
    void (*m_requestGameState)(int state, int argA, int argB, int type);
    // Every sound the mini-games play goes through here (CSoundManager::Play); tests listen in.
    void (*m_playSound)(int index, uint32_t flags);

    // The mini-games' steps (MiniGameFrame.cpp, HiddenObjects.cpp, TileGames.cpp), open to tests.
    HRESULT EnterMiniGame(int state, int chapter, int flag);
    void UpdateMiniGame(float dt);
    void RenderMiniGame();
    void StartMiniGameWin();
    bool InHintButton(int anim, int frame, int x, int y) const;
    void SetupHiddenObjects(int count);
    bool HiddenObjectsClick(int x, int y);
    void UpdateFoundItems(float dt);
    void RenderFoundItems();
    // The grid for flag 0 (5 x 5) or any other flag (7 x 7), every tile on its own piece; the
    // rotate game turns each tile by a random quarter, half or three quarters.
    void SetupTileGrid(int flag, bool rotate);
    void ShuffleSwapTiles();
    // The tile under a press, or false when the press is off the grid (edges excluded).
    bool TileAt(int x, int y, int& col, int& row) const;
    bool SwapTilesClick(int x, int y);
    bool RotateTilesClick(int x, int y);
    void UpdateSwapTiles(float dt);
    void UpdateRotateTiles(float dt);
    bool ShowSwapHint(int col, int row);
    bool ShowRotateHint(int col, int row);
    // The hidden object the game asks for now, as a hit point of the picture.
    HitPoint CurrentTarget() const;

private:
    HRESULT EnterSplashes();
    HRESULT EnterLoading();
    HRESULT EnterMaker();
    // Reads "Splashes\splashes.xml" into the splash fields; false when it cannot be read or
    // its document element is not Splashes.
    bool ReadSplashList();
    HRESULT LoadPicture(const char16_t* path);

    void UpdateSplashes(float dt);
    void UpdateMaker(float dt);
    void UpdateLoading(float dt);
    void RenderSplashes();
    void RenderMaker();
    void RenderLoading();
    void DrawPicture(int width, int height, float x, float y, uint32_t alphaByte);

    void RunMiniGameStartActions();
    void RunWinDialogs();
    void FinishMiniGame();
    void DrawHintPointer(float px, float py, float time, uint32_t colour) const;
    void DrawMenuButton(float alpha, int labelShift) const;
    void DrawGaugeFill(int anim, int frame, uint32_t colour);
    void RenderHiddenObjects();
    void DrawObjectPreview();
    void RenderTileGame();
    void DrawTilePiece(int piece, float x, float y, uint32_t colour) const;
    void BuildWorldMatrix(plat::Matrix& out) const;
};

extern CBack g_back;
