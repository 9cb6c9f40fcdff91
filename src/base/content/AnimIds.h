// The animation indices the game draws by, one list per sprite collection, each with the ID that
// the kit writes at that index. The kit checks every collection it writes against its list, so
// an animation that moves fails the build instead of drawing the wrong picture.
#pragma once
#include <string_view>

struct AnimName {
    int index;
    std::string_view id;
};

// Interface.bsx, the layer manager's collection (Data/interfaces/interface.bsx).
#define TOLVAREN_UI_ANIMS(X) \
    X(UI_ANIM_WINDOW, 0, "A_WINDOW") \
    X(UI_ANIM_CURSOR, 1, "A_CURSOR") \
    X(UI_ANIM_BUTTON, 2, "A_BUTTON") \
    X(UI_ANIM_SLIDER, 3, "A_SLIDER") \
    X(UI_ANIM_CHECK, 4, "A_CHECK") \
    X(UI_ANIM_INPUT, 5, "A_INPUT") \
    X(UI_ANIM_LISTBOX, 6, "A_LISTBOX") \
    X(UI_ANIM_TOOLTIP_FRAME, 7, "A_TOOLTIP") \
    X(UI_ANIM_FRAME, 8, "A_FRAME") \
    X(UI_ANIM_OVERLAY, 9, "A_OVERLAY") \
    X(UI_ANIM_DIALOG, 10, "A_DIALOG") \
    X(UI_ANIM_STARS, 11, "A_STARS") \
    X(UI_ANIM_HINT_MARKS, 12, "A_HINTMARKS") \
    X(UI_ANIM_HINT_ARROW, 13, "A_HINTARROW") \
    X(UI_ANIM_SPEECH, 14, "A_SPEECH") \
    // the end of the list; every entry line ends in a backslash

// The board's pieces and floor (tiles1.bsx); TILES_PIECES + kind is the piece of a colour kind.
#define TOLVAREN_TILES_ANIMS(X) \
    X(TILES_HOLES, 0, "ANIM_HOLES") \
    X(TILES_LAYERS, 1, "ANIM_FLOOR") \
    X(TILES_PIECES, 2, "ANIM_PIECE_0") \
    X(TILES_LOCKS, 12, "ANIM_LOCK") \
    X(TILES_FROZEN, 13, "ANIM_FROZEN") \
    X(TILES_PORTAL, 14, "ANIM_PORTAL") \
    X(TILES_OBSTACLE_A, 15, "ANIM_OBSTACLE_A") \
    X(TILES_OBSTACLE_B, 16, "ANIM_OBSTACLE_B") \
    X(TILES_OBSTACLE_C, 17, "ANIM_OBSTACLE_C") \
    X(TILES_TORCH, 18, "ANIM_TORCH") \
    X(TILES_EXIT, 19, "ANIM_EXIT") \
    X(TILES_ITEMS, 20, "ANIM_ITEMS") \
    X(TILES_FRAME_PARTS, 21, "ANIM_OBJECT_FRAME") \
    X(TILES_SHINE, 22, "ANIM_SHINE") \
    X(TILES_GLOWS, 23, "ANIM_GLOWS") \
    X(TILES_ZOOM_OUT, 24, "ANIM_ZOOM_OUT") \
    X(TILES_CRATES, 25, "ANIM_CRATES") \
    X(TILES_JOKER, 26, "ANIM_JOKER") \
    X(TILES_STONE, 27, "ANIM_STONE") \
    X(TILES_TREASURE, 28, "ANIM_TREASURE") \
    // the end of the list; every entry line ends in a backslash

// The board's side panel and in-game interface.
#define TOLVAREN_IGM_ANIMS(X) \
    X(IGM_PANEL, 0, "ANIM_IGM_PANEL") \
    X(IGM_SHADE, 1, "ANIM_IGM_SHADE") \
    X(IGM_TIME_BAR, 2, "ANIM_IGM_TIMEBAR") \
    X(IGM_GAUGE, 3, "ANIM_IGM_GAUGE") \
    X(IGM_MINIMAP, 4, "ANIM_IGM_MINIMAP") \
    X(IGM_CHAIN_ARROW, 5, "ANIM_IGM_CHAIN_ARROW") \
    X(IGM_INVENTORY, 6, "ANIM_IGM_INVENTORY") \
    X(IGM_TOOLS, 7, "ANIM_IGM_TOOLS") \
    X(IGM_SWEEP, 8, "ANIM_IGM_SWEEP") \
    // the end of the list; every entry line ends in a backslash

// The particle sprites (Data/particles.bsx).
#define TOLVAREN_PARTICLE_ANIMS(X) \
    X(PARTICLE_DOT, 0, "PARTICLE_DOT") \
    X(PARTICLE_TWINKLE, 1, "PARTICLE_TWINKLE") \
    X(PARTICLE_SPARK, 2, "PARTICLE_SPARK") \
    X(PARTICLE_STREAK, 3, "PARTICLE_STREAK") \
    X(PARTICLE_GLOW, 4, "PARTICLE_GLOW") \
    X(PARTICLE_SMOKE, 5, "PARTICLE_SMOKE") \
    X(PARTICLE_SPLINTER, 6, "PARTICLE_SPLINTER") \
    X(PARTICLE_SHOCKWAVE, 7, "PARTICLE_SHOCKWAVE") \
    X(PARTICLE_LOCK_SHARD, 8, "PARTICLE_LOCK_SHARD") \
    X(PARTICLE_SWIRL, 9, "PARTICLE_SWIRL") \
    X(PARTICLE_FLASH, 10, "PARTICLE_FLASH") \
    X(PARTICLE_RAYS, 11, "PARTICLE_RAYS") \
    X(PARTICLE_BUBBLE, 12, "PARTICLE_BUBBLE") \
    X(PARTICLE_STAR, 13, "PARTICLE_STAR") \
    X(PARTICLE_LIGHT, 14, "PARTICLE_LIGHT") \
    X(PARTICLE_ICE_SHARD, 15, "PARTICLE_ICE_SHARD") \
    X(PARTICLE_FLY_OFF, 16, "PARTICLE_FLY_OFF") \
    X(PARTICLE_CRATE_PIECE, 17, "PARTICLE_CRATE_PIECE") \
    X(PARTICLE_DROPLET, 18, "PARTICLE_DROPLET") \
    X(PARTICLE_RING_FLASH, 19, "PARTICLE_RING_FLASH") \
    X(PARTICLE_PETAL, 20, "PARTICLE_PETAL") \
    X(PARTICLE_HALO, 21, "PARTICLE_HALO") \
    X(PARTICLE_GLITTER, 22, "PARTICLE_GLITTER") \
    X(PARTICLE_LEAF_EMBER, 23, "PARTICLE_LEAF_EMBER") \
    X(PARTICLE_COIN, 24, "PARTICLE_COIN") \
    X(PARTICLE_DRIFT, 25, "PARTICLE_DRIFT") \
    X(PARTICLE_CLAY_SHARD, 26, "PARTICLE_CLAY_SHARD") \
    X(PARTICLE_TILE_SHARD, 27, "PARTICLE_TILE_SHARD") \
    X(PARTICLE_DEBRIS, 28, "PARTICLE_DEBRIS") \
    X(PARTICLE_EMBER, 29, "PARTICLE_EMBER") \
    X(PARTICLE_SNOW, 30, "PARTICLE_SNOW") \
    X(PARTICLE_BLOSSOM, 31, "PARTICLE_BLOSSOM") \
    // the end of the list; every entry line ends in a backslash

// The mini-games' frame and tiles.
#define TOLVAREN_MINIGAME_ANIMS(X) \
    X(MG_ANIM_HO_PANEL, 0, "ANIM_MG_HO_PANEL") \
    X(MG_ANIM_BUTTONS, 1, "ANIM_MG_BUTTONS") \
    X(MG_ANIM_TRAY_ITEM, 2, "ANIM_MG_TRAY_ITEM") \
    X(MG_ANIM_TILE_PANEL, 3, "ANIM_MG_TILE_PANEL") \
    X(MG_ANIM_TILES, 4, "ANIM_MG_TILES") \
    X(MG_ANIM_PREVIEW_MASK, 5, "ANIM_MG_PREVIEW_MASK") \
    // the end of the list; every entry line ends in a backslash

// A mini-game's chapter picture.
#define TOLVAREN_PICTURE_ANIMS(X) \
    X(PICTURE_ANIM, 0, "ANIM_PICTURE") \
    // the end of the list; every entry line ends in a backslash

// The book screen between levels.
#define TOLVAREN_BOOK_ANIMS(X) \
    X(BOOK_ANIM_SCREEN, 0, "IL_SCREEN") \
    X(BOOK_ANIM_BUTTONS, 1, "IL_BUTTONS") \
    X(BOOK_ANIM_MARKERS, 2, "IL_MARKERS") \
    X(BOOK_ANIM_ICONS, 3, "IL_ICONS") \
    X(BOOK_ANIM_TITLE, 4, "IL_TITLE") \
    // the end of the list; every entry line ends in a backslash

// The main menu.
#define TOLVAREN_MENU_ANIMS(X) \
    X(MENU_ANIM_SCENE, 0, "MM_SCENE") \
    X(MENU_ANIM_ORNAMENT, 1, "MM_ORNAMENT") \
    X(MENU_ANIM_FOREGROUND, 2, "MM_FOREGROUND") \
    X(MENU_ANIM_SPOTS, 3, "MM_SPOTS") \
    X(MENU_ANIM_EMBLEM, 4, "MM_EMBLEM") \
    // the end of the list; every entry line ends in a backslash

// The story pages.
#define TOLVAREN_STORY_ANIMS(X) \
    X(STORY_ANIM_PAGES, 0, "STORY_PAGE") \
    // the end of the list; every entry line ends in a backslash

#define TOLVAREN_ANIM_ENUM(name, index, id) name = index,
#define TOLVAREN_ANIM_NAME(name, index, id) AnimName{name, id},
enum : int { TOLVAREN_UI_ANIMS(TOLVAREN_ANIM_ENUM) };
inline constexpr AnimName kUiAnimNames[] = {TOLVAREN_UI_ANIMS(TOLVAREN_ANIM_NAME)};
enum : int { TOLVAREN_TILES_ANIMS(TOLVAREN_ANIM_ENUM) };
inline constexpr AnimName kTilesAnimNames[] = {TOLVAREN_TILES_ANIMS(TOLVAREN_ANIM_NAME)};
enum : int { TOLVAREN_IGM_ANIMS(TOLVAREN_ANIM_ENUM) };
inline constexpr AnimName kIgmAnimNames[] = {TOLVAREN_IGM_ANIMS(TOLVAREN_ANIM_NAME)};
enum : int { TOLVAREN_PARTICLE_ANIMS(TOLVAREN_ANIM_ENUM) };
inline constexpr AnimName kParticleAnimNames[] = {TOLVAREN_PARTICLE_ANIMS(TOLVAREN_ANIM_NAME)};
enum : int { TOLVAREN_MINIGAME_ANIMS(TOLVAREN_ANIM_ENUM) };
inline constexpr AnimName kMinigameAnimNames[] = {TOLVAREN_MINIGAME_ANIMS(TOLVAREN_ANIM_NAME)};
enum : int { TOLVAREN_PICTURE_ANIMS(TOLVAREN_ANIM_ENUM) };
inline constexpr AnimName kPictureAnimNames[] = {TOLVAREN_PICTURE_ANIMS(TOLVAREN_ANIM_NAME)};
enum : int { TOLVAREN_BOOK_ANIMS(TOLVAREN_ANIM_ENUM) };
inline constexpr AnimName kBookAnimNames[] = {TOLVAREN_BOOK_ANIMS(TOLVAREN_ANIM_NAME)};
enum : int { TOLVAREN_MENU_ANIMS(TOLVAREN_ANIM_ENUM) };
inline constexpr AnimName kMenuAnimNames[] = {TOLVAREN_MENU_ANIMS(TOLVAREN_ANIM_NAME)};
enum : int { TOLVAREN_STORY_ANIMS(TOLVAREN_ANIM_ENUM) };
inline constexpr AnimName kStoryAnimNames[] = {TOLVAREN_STORY_ANIMS(TOLVAREN_ANIM_NAME)};
#undef TOLVAREN_ANIM_ENUM
#undef TOLVAREN_ANIM_NAME

constexpr int TILES_COUNT = TILES_TREASURE + 1;

