// The match-three board: the one board object with its grid, camera, selection, tools, hint and
// score state. The rules, the loader and the frame update are members spread over the files of
// this folder, one topic each.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "board/BoardRecords.h"
#include "media/SpriteCollection.h"
#include "platform/GfxDevice.h"
#include "platform/GfxMath.h"
#include "platform/Result.h"

struct SLevelFile;

// Effect types of the board's effect list.
enum : int {
    EFFECT_BOLT = 0,
    EFFECT_CHARGE_ORB = 1,
    EFFECT_SWAP = 2,
    EFFECT_ITEM = 3,
    EFFECT_CAMERA_TRAVEL = 4,
    EFFECT_TEXT = 5,
    EFFECT_SHUFFLE = 6,
};

constexpr int BOARD_CELL_PIXELS = 64;
constexpr int SELECTION_CAPACITY = 100;
constexpr int HINT_PATH_CAPACITY = 100;
constexpr int TORCH_CAPACITY = 30;
constexpr int POWER_UP_COUNT = 4;
constexpr int TOOL_SLOTS = 8;
constexpr int INVENTORY_SLOTS = 3;
constexpr int TIME_BAR_BUBBLES = 5;
constexpr int DARK_COLS = 29;
constexpr int DARK_ROWS = 25;
constexpr int BLAST_SMALL = 9;
constexpr int BLAST_LARGE = 13;
enum : int {
    TOOL_CLEAR_CELL = 0,
    TOOL_BLAST = 1,
    TOOL_COLOUR_BOLTS = 2,
    TOOL_SHUFFLE = 3,
    TOOL_EXIT_KEY = 4,
    TOOL_ITEM_A = 5,
    TOOL_ITEM_B = 6,
    TOOL_ITEM_C = 7,
};

// Charge a power-up needs before it can be used, by mode and power-up.
inline constexpr float kChargeThresholds[2][POWER_UP_COUNT] = {{20, 25, 30, 35}, {30, 35, 40, 45}};
// Screen centres of the power-up icons, where the charge orbs fly.
inline constexpr plat::Vec2 kPowerUpIcons[POWER_UP_COUNT] = {{878, 372}, {976, 372}, {878, 462}, {976, 462}};
// The 13 blast offsets; the small blast takes the first nine (the 3 x 3 square).
inline constexpr SDirection kBlastOffsets[BLAST_LARGE] = {
    {0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}, {0, -2}, {2, 0}, {0, 2}, {-2, 0}};

struct SCellWindow { int x0 = 0, y0 = 0, x1 = 0, y1 = 0; };        // inclusive
struct SBoardBounds { int minX = 0, minY = 0, maxX = 0, maxY = 0; };
struct STimeBarBubble { float x = 0, y = 0, speed = 0; };

class CBoardEffect;

class CPlayground {
public:
    CPlayground();
    ~CPlayground();
    CPlayground(const CPlayground&) = delete;
    CPlayground& operator=(const CPlayground&) = delete;

    // Device hooks and the two sprite collections.
    HRESULT OnCreateDevice(plat::Device* device);
    HRESULT OnResetDevice(plat::Device* device);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    HRESULT LoadSprites(const char16_t* tilesPath, const char16_t* interfacePath);

    // Loading: LoadLevel reads the file and runs the three steps below; tests and tools run
    // the pure ones on a parsed file of their own.
    HRESULT LoadLevel(int mode, int ordinal);
    int UnloadLevel();
    void ApplyLevelSettings(int mode, int ordinal);     // what the ordinal decides
    void BuildLevel(const SLevelFile& file, int ordinal); // grid, passes and the fresh play state
    void StartLevel(int ordinal);                        // background (its chapter) and music, by the ordinal alone
    // Logs each hole decoration whose animation the board art lacks; returns how many values.
    int LogMissingDecorationArt() const;

    // Match rules.
    int RandomPieceKind(int x, int y, int* colourIndex, bool noJoker);
    void AddScore(float points);
    int CountTilesAround(int x, int y) const;
    static bool AreAdjacent(int x1, int y1, int x2, int y2);
    int CheckMatchAt(int x, int y, bool* tileUnder, bool cascade);
    int Blast(int x, int y, int size);
    int BreakAdjacentCrates(int x, int y);
    int RemoveAdjacentOfKind(int x, int y, int kind);
    void BuildShuffleTable();
    void ClearHint();

    // Move search.
    bool MarkGroup(int x, int y, int kind);
    int FindGroup();
    int FindPossibleMove();

    // Selection.
    void ClearSelection(bool resetPulse);

    // Tile progress.
    void UpdateTilesCleared(int cleared);

    // The cell pass: every cell and piece once per frame of play.
    void UpdateCells(float dt);

    // Refill and settling.
    void RefillColumn(int x);
    void SettleBoard();
    void StartShineWave();
    void StopShineWave();

    plat::Vec2* WorldToScreen(plat::Vec2* out, const plat::Vec2* in) const;

    // Grid access with the grid check built in: null outside the grid.
    CBoardCell* Cell(int x, int y);
    const CBoardCell* Cell(int x, int y) const;
    CBoardPiece* PieceAt(int x, int y);
    const CBoardPiece* PieceAt(int x, int y) const;
    bool InSearchWindow(int x, int y) const;

    // The frame update.
    void FrameMove(float dt, float time);
    float DarknessAt(float x, float y) const;
    void UpdateCamera(float dt);
    bool MouseOnBoard() const;
    // Whether the player's input is taken this frame: only in play, after the start delay,
    // while no tool or flight holds the board.
    bool InputAllowed() const;

    // The player's input and the first-time hints.
    void HandleInput(float dt);
    bool PickChainPiece(int x, int y, int kind, CPointXY* out) const;

    // Drawing: the board frame, the marker of the tool being applied, the side panel.
    void Render();
    void DrawToolMarker();
    void DrawPanel(float alpha);
    int AddEffect(int type, float x0, float y0, float x1, float y1, int a, int b, int c);
    int AddFloatingText(int type, float x, float y, int stringIndex, int fontIndex, float scale, float hold,
                        uint32_t colour);
    void UpdateEffects(float dt, float time);
    void DrawEffects(float time, int mask);
    void FreeEffects();
    CBoardEffect* FindEffect(int type);
    int FreeInventorySlot();
    bool UseTool(int tool, int x, int y);
    void UpdateTool(float dt, float time);
    void FindNearestOfKind(CPointXY* out, int x, int y, int kind);
    void CheckObjectHint(CBoardPiece* piece, int x, int y);

    bool m_loaded = false;
    plat::Device* m_pDevice = nullptr;
    SpriteCollection m_tiles;
    SpriteCollection m_igmSprites;
    std::vector<std::vector<int>> m_shuffleTable;       // [x][y]
    std::vector<std::vector<CBoardCell>> m_cells;        // [x][y], with a border of one cell
    std::vector<uint8_t> m_columnFlags;                  // bit 0 needs a refill pass, bit 1 held by a tool
    int m_width = 0;                                     // W + 2
    int m_height = 0;                                    // H + 2
    bool m_settled = false;
    int m_phase = PHASE_APPEAR;
    int m_subState = 0;
    float m_phaseTimer = 0;
    float m_timeBonus = 0;
    float m_fade = 0;
    int m_stars = 0;
    float m_timeLimit = 0;
    float m_elapsed = 0;
    CPointXY m_startCell;
    CPointXY m_exitCell;
    float m_zoom = 1.0f;
    float m_zoomTarget = 1.0f;
    float m_zoomOutTimer = 0;
    float m_clock = 0;
    plat::Matrix m_worldToScreen;
    plat::Matrix m_screenToWorld;
    plat::Vec2 m_shakeOffset;
    float m_shake = 0;
    SCellWindow m_viewWindow;
    CPointXY m_cameraTarget;
    plat::Vec2 m_cameraPos;
    plat::Vec2 m_cameraVel;
    SBoardBounds m_boardBounds;
    CPointXY m_cellSize;
    CPointXY m_halfCell;
    plat::Vec2 m_halfCellF;
    int m_busy = 0;
    std::vector<std::unique_ptr<CBoardEffect>> m_effects;
    int m_mode = MODE_SWAP;
    std::array<int, 2> m_blastThresholds{};
    std::array<int, 2> m_praiseThresholds{};
    int m_colourCount = 0;
    std::array<int, 10> m_kinds{};
    int m_tilesLeft = 0;
    int m_tilesTotal = 0;
    float m_shownProgress = 0;
    float m_percent = 0;
    float m_levelScore = 0;
    float m_shineTimer = 0;
    float m_selectionPulse = 0;
    std::array<CBoardPiece*, SELECTION_CAPACITY> m_selection{};
    int m_selectionCount = 0;
    bool m_dragging = false;
    int m_chainState = -1;
    int m_moved = 0;
    int m_selectedTool = -1;
    int m_activeTool = -1;
    int m_toolStep = 0;
    CPointXY m_toolTarget;
    float m_toolTimer = 0;
    std::array<int, INVENTORY_SLOTS> m_inventory{-1, -1, -1};
    int m_inventorySlot = -1;
    int m_toolSlot = -1;          // the inventory slot the running tool was taken from, -1 none
    std::array<float, TOOL_SLOTS> m_charge{};
    std::array<float, TOOL_SLOTS> m_chargeShown{};
    std::array<float, TOOL_SLOTS> m_chargeFlash{};
    CPointXY m_mouseCell;
    CPointXY m_prevMouseCell;
    int m_combo = 0;
    bool m_dark = false;
    std::vector<float> m_darkness;
    int m_darkCols = 0;
    int m_darkRows = 0;
    std::vector<plat::ScreenVertex> m_darkOverlay;
    std::array<CPointXY, TORCH_CAPACITY> m_torches{};
    int m_torchCount = 0;
    float m_objectHintTimer = 0;
    int m_hintLength = 0;
    float m_hintAnim = 0;
    std::array<CBoardPiece*, HINT_PATH_CAPACITY> m_hintPath{};
    float m_noMoveTimer = 0;
    int m_hintResult = 0;
    bool m_motion = false;        // the cell pass saw an empty cell or a piece not at rest

private:
    void ReadCells(const SLevelFile& file);
    void PlaceExit();
    void ShadowAndFramePass();
    void RerollRuns();
    void ResetPlayState(int ordinal);
    void BuildDarkness();
    void PlaceTimeBarBubbles();
    void MarkPiece(CBoardPiece& piece, float timer);
    void TorchStep(CBoardCell& cell, int x, int y, float dt);
    void PieceSteps(CBoardPiece& piece, int x, int y, float dt);
    void IdleStep(CBoardPiece& piece, int x, int y, float dt);
    void FallingStep(CBoardPiece& piece, int x, int y, float dt);
    void RemoveMarked(CBoardCell& cell, int x, int y);
    void VanishingStep(CBoardCell& cell, int x, int y, float dt);
    void RecolourStep(CBoardPiece& piece, int x, int y, float dt);
    void FreePlaceholdersBelow(int x, int y);
    void SendLightning(const CBoardPiece& from);
    void BreakTileLayer(CBoardCell& cell, const CBoardPiece& piece);
    void UpdateMenuButton(float dt);
    void UpdateShake();
    void UpdateZoomAndGauges(float dt);
    void UpdateDarkness();
    void UpdateTimeBarBubbles(float dt);
    void AppearStep(float dt);
    void PlayStep(float dt);
    void WonStep(float dt);
    void ResultsStep(float dt);
    void PowerUpPointer();
    void AutomaticShuffle();
    void UpdateTooltips();
    bool PressOnInterface();
    void SwapInput();
    void ChainInput();
    bool TorchRule();
    void EndChain();
    void SelectPiece(CBoardPiece* piece);
    bool ToolAccepts(int tool, const CBoardPiece* piece) const;
    void EndTool();
    void RefundTool();
    void HoldColumns(bool hold);
    void ToolFlash(int x, int y);
    bool UpdateText(CBoardEffect& e, float dt);
    bool UpdateItem(CBoardEffect& e, float dt);
    bool UpdateCameraTravel(CBoardEffect& e, float dt);
    bool UpdateOrb(CBoardEffect& e, float dt);
    bool UpdateBolt(CBoardEffect& e, float dt);
    bool UpdateSwap(CBoardEffect& e, float dt);
    bool UpdateShuffle(CBoardEffect& e, float dt);
    void DrawText(const CBoardEffect& e);
};

extern CPlayground g_playground;
extern int g_unlockedPowerUps;
extern float g_menuButtonHover;
extern std::array<STimeBarBubble, TIME_BAR_BUBBLES> g_timeBarBubbles;

// The music track of a level: track 0 for even ordinals, 1 for odd ones.
int LevelMusicTrack(int ordinal);

// The percent of tile layers cleared; a level without tiles counts as fully cleared.
float ClearedPercent(int left, int total);

// The text of a strings entry, empty when there is none.
std::u16string BoardStringText(int index);
