// The entries of strings.xml by name and position. The game sets and draws strings by position;
// the kit writes each position with its name as the entry's ID. Both take them from this list, so
// a position that moves moves for both, and two names on one position do not compile.
#pragma once
#include <array>
#include <string_view>

// X(name, position), in position order.
#define TOLVAREN_STRING_LIST(X) \
    X(STR_WINDOW_TITLE, 0) \
    X(STR_SUBTITLE, 1) \
    X(STR_MENU_PLAY, 2) \
    X(STR_MENU_HIGHSCORES, 3) \
    X(STR_MENU_PLAYERS, 4) \
    X(STR_MENU_OPTIONS, 5) \
    X(STR_BUT_OK, 6) \
    X(STR_BUT_CANCEL, 7) \
    X(STR_BUT_YES, 8) \
    X(STR_BUT_NO, 9) \
    X(STR_WELL_DONE, 10) \
    X(STR_CHAPTER, 11) \
    X(STR_BUT_BACK, 12) \
    X(STR_MENU_EXIT, 13) \
    X(STR_OPTIONS_TITLE, 14) \
    X(STR_OPT_SOUND, 15) \
    X(STR_OPT_MUSIC, 16) \
    X(STR_OPT_FULLSCREEN, 17) \
    X(STR_OPT_CURSOR, 18) \
    X(STR_BUT_CREDITS, 19) \
    X(STR_PLAYERS_TITLE, 20) \
    X(STR_BUT_ADDPLAYER, 21) \
    X(STR_BUT_DELPLAYER, 22) \
    X(STR_NEWPLAYER_TITLE, 23) \
    X(STR_NEWPLAYER_PROMPT, 24) \
    X(STR_BUT_CREATE, 25) \
    X(STR_DELPLAYER_ASK, 26) \
    X(STR_PLAYER_LIST, 27) \
    X(STR_BUT_DELETE, 28) \
    X(STR_PAUSED, 29) \
    X(STR_NAME_SHORT, 30) \
    X(STR_NAME_EXISTS, 31) \
    X(STR_HIGHSCORES_TITLE, 32) \
    X(STR_EXIT_ASK, 33) \
    X(STR_BUT_QUIT, 34) \
    X(STR_INGAME_TITLE, 35) \
    X(STR_BUT_RESUME, 36) \
    X(STR_BUT_IGM_OPTIONS, 37) \
    X(STR_BUT_IGM_SCORES, 38) \
    X(STR_BUT_IGM_EXIT, 39) \
    X(STR_IGM_EXIT_ASK, 40) \
    X(STR_BUT_LEAVE, 41) \
    X(STR_RESTART_ASK, 42) \
    X(STR_BUT_RESTART, 43) \
    X(STR_LEVELEND_TITLE, 44) \
    X(STR_LEVELEND_TIMEBONUS, 45) \
    X(STR_LEVELEND_TILES, 46) \
    X(STR_LEVELEND_TOTAL, 47) \
    X(STR_LEVELEND_LEVELSCORE, 48) \
    X(STR_BUT_CONTINUE, 49) \
    X(STR_HIGHSCORES_NAME, 50) \
    X(STR_HIGHSCORES_POINTS, 51) \
    X(STR_PANEL_ITEMS, 52) \
    X(STR_CLICK_TO_CONTINUE, 53) \
    X(STR_LOADING, 54) \
    X(STR_CLICK_TO_CLOSE, 55) \
    X(STR_SCORE_LABEL, 56) \
    X(STR_PRAISE_GREAT, 57) \
    X(STR_PRAISE_SUPERB, 58) \
    X(STR_ALL_TILES, 59) \
    X(STR_SCRATCH, 60) \
    X(STR_MINIGAME_HINT, 61) \
    X(STR_MINIGAME_FIND, 62) \
    X(STR_MINIGAME_SWAP, 63) \
    X(STR_MINIGAME_ROTATE, 64) \
    X(STR_DIALOG_SKIP, 65) \
    X(STR_BUT_CLOSE, 66) \
    X(STR_OPT_ON, 67) \
    X(STR_OPT_OFF, 68) \
    X(STR_RESULT_PERCENT, 69) \
    X(STR_RESULT_TIMEBONUS, 70) \
    X(STR_RESULT_LEVELSCORE, 71) \
    X(STR_RESULT_TOTAL, 72) \
    X(STR_CREDITS_TITLE, 73) \
    X(STR_THANKS, 74) \
    X(STR_VERSION, 75) \
    X(STR_GREETING_PREFIX, 76) \
    X(STR_GREETING, 77) \
    X(STR_NO_MOVES, 78) \
    X(STR_MENU_BUTTON, 79) \
    X(STR_MODE_SWAP, 80) \
    X(STR_MODE_CHAIN, 81) \
    X(STR_LEVEL_LABEL, 82) \
    X(STR_TILES_PREFIX, 83) \
    X(STR_TILES_LABEL, 84) \
    X(STR_PANEL_CHAIN, 85) \
    X(STR_PANEL_SWAP, 86) \
    X(STR_LEVEL_SCORE, 87) \
    X(STR_TOTAL_SCORE, 88) \
    X(STR_PANEL_POWERUPS, 89) \
    X(STR_PANEL_KEYS, 90) \
    X(STR_PANEL_TREASURE, 91) \
    X(STR_BEST_SCORE, 92) \
    X(STR_LEVEL_WORD, 93) \
    X(STR_PUZZLE_WORD, 94) \
    X(STR_FOUND, 95) \
    X(STR_PERFECT, 96) \
    X(STR_KEEP_GOING, 97) \
    X(STR_COMBO, 98) \
    X(STR_BOOK_TITLE, 99) \
    X(STR_EXIT_OPEN, 100) \
    X(STR_TIP_CORNER, 101) \
    X(STR_TIP_BOOK_MENU, 102) \
    X(STR_TIP_SWAP, 103) \
    X(STR_TIP_CHAIN, 104) \
    X(STR_TIP_EXIT_READY, 105) \
    X(STR_TIP_EXIT_OPEN, 106) \
    X(STR_TIP_EXIT_CLOSED, 107) \
    X(STR_TIP_INVENTORY, 108) \
    X(STR_TIP_MAP, 109) \
    X(STR_TIP_PROGRESS, 110) \
    X(STR_TIP_CHARGE, 111) \
    X(STR_TIP_POWER_CLEAR, 112) \
    X(STR_TIP_POWER_BLAST, 113) \
    X(STR_TIP_POWER_BOLTS, 114) \
    X(STR_TIP_POWER_SHUFFLE, 115) \
    X(STR_TIP_MENU_PLAYERS, 116) \
    X(STR_TIP_MENU_SCORES, 117) \
    X(STR_TIP_MENU_PLAY, 118) \
    X(STR_TIP_MENU_OPTIONS, 119) \
    X(STR_TIP_MENU_EXIT, 120) \
    X(STR_CHAPTER_TITLE_1, 121) \
    X(STR_CHAPTER_TITLE_2, 122) \
    X(STR_CHAPTER_TITLE_3, 123) \
    X(STR_CHAPTER_TITLE_4, 124) \
    X(STR_CHAPTER_TITLE_5, 125) \
    X(STR_CHAPTER_TITLE_6, 126) \
    X(STR_CHAPTER_TITLE_7, 127) \
    X(STR_CHAPTER_PAGE_1, 128) \
    X(STR_CHAPTER_PAGE_2, 129) \
    X(STR_CHAPTER_PAGE_3, 130) \
    X(STR_CHAPTER_PAGE_4, 131) \
    X(STR_CHAPTER_PAGE_5, 132) \
    X(STR_CHAPTER_PAGE_6, 133) \
    X(STR_CHAPTER_PAGE_7, 134) \
    X(STR_HS_DEFAULT_1, 135) \
    X(STR_HS_DEFAULT_2, 136) \
    X(STR_HS_DEFAULT_3, 137) \
    X(STR_HS_DEFAULT_4, 138) \
    X(STR_HS_DEFAULT_5, 139) \
    X(STR_HS_DEFAULT_6, 140) \
    X(STR_HS_DEFAULT_7, 141) \
    X(STR_HS_DEFAULT_8, 142) \
    X(STR_HS_DEFAULT_9, 143) \
    X(STR_HS_DEFAULT_10, 144) \
    X(STR_HS_NAME_1, 145) \
    X(STR_HS_NAME_2, 146) \
    X(STR_HS_NAME_3, 147) \
    X(STR_HS_NAME_4, 148) \
    X(STR_HS_NAME_5, 149) \
    X(STR_HS_NAME_6, 150) \
    X(STR_HS_NAME_7, 151) \
    X(STR_HS_NAME_8, 152) \
    X(STR_HS_NAME_9, 153) \
    X(STR_HS_NAME_10, 154) \
    X(STR_HS_SCORE_1, 155) \
    X(STR_HS_SCORE_2, 156) \
    X(STR_HS_SCORE_3, 157) \
    X(STR_HS_SCORE_4, 158) \
    X(STR_HS_SCORE_5, 159) \
    X(STR_HS_SCORE_6, 160) \
    X(STR_HS_SCORE_7, 161) \
    X(STR_HS_SCORE_8, 162) \
    X(STR_HS_SCORE_9, 163) \
    X(STR_HS_SCORE_10, 164) \
    X(STR_CREDITS_HEADER, 165) \
    X(STR_CREDITS_1, 166) \
    X(STR_CREDITS_2, 167) \
    X(STR_CREDITS_3, 168) \
    X(STR_CREDITS_4, 169) \
    X(STR_CREDITS_5, 170) \
    X(STR_CREDITS_6, 171) \
    X(STR_CREDITS_7, 172) \
    X(STR_CREDITS_8, 173) \
    X(STR_CREDITS_9, 174) \
    X(STR_CREDITS_10, 175) \
    X(STR_CREDITS_11, 176) \
    X(STR_CREDITS_12, 177) \
    X(STR_CREDITS_13, 178) \
    X(STR_CREDITS_14, 179) \
    X(STR_CREDITS_15, 180) \
    X(STR_CREDITS_16, 181) \
    X(STR_HINT_CHAIN_INTRO, 182) \
    X(STR_HINT_SWAP_INTRO, 183) \
    X(STR_HINT_POWERUP_FULL, 184) \
    X(STR_HINT_CRATE, 185) \
    X(STR_HINT_STONE, 186) \
    X(STR_HINT_LOCKED, 187) \
    X(STR_HINT_FROZEN, 188) \
    X(STR_HINT_EXIT, 189) \
    X(STR_HINT_ZOOM_OUT, 190) \
    X(STR_HINT_PORTAL, 191) \
    X(STR_HINT_ITEM_A, 192) \
    X(STR_HINT_ITEM_B, 193) \
    X(STR_HINT_ITEM_C, 194) \
    X(STR_HINT_ITEM_STORED, 195) \
    X(STR_HINT_TREASURE, 196) \
    X(STR_HINT_JOKER, 197) \
    X(STR_HINT_BOOK_START, 198) \
    X(STR_HINT_BOOK_MODES, 199) \
    X(STR_HINT_HIDDEN, 200) \
    X(STR_HINT_HIDDEN_ROTATED, 201) \
    X(STR_HINT_ROTATE, 202) \
    X(STR_HINT_SWAP_TILES, 203) \
    X(STR_HINT_OBSTACLE_A, 204) \
    X(STR_INTRO_1, 205) \
    X(STR_INTRO_2, 206) \
    X(STR_INTRO_3, 207) \
    X(STR_INTRO_4, 208) \
    X(STR_INTRO_5, 209) \
    X(STR_INTRO_6, 210) \
    X(STR_INTRO_7, 211) \
    X(STR_INTRO_8, 212) \
    X(STR_INTRO_9, 213) \
    X(STR_INTRO_10, 214) \
    X(STR_INTRO_11, 215) \
    X(STR_ENDING_1, 216) \
    X(STR_ENDING_2, 217) \
    X(STR_ENDING_3, 218) \
    X(STR_ENDING_4, 219) \
    X(STR_ENDING_5, 220) \
    X(STR_ENDING_6, 221) \
    X(STR_ENDING_7, 222) \
    X(STR_ENDING_8, 223) \
    X(STR_DIALOG1_PAGE1, 224) \
    X(STR_DIALOG1_PAGE2, 225) \
    X(STR_DIALOG2_PAGE1, 226) \
    X(STR_DIALOG2_PAGE2, 227) \
    X(STR_DIALOG3_PAGE1, 228) \
    X(STR_DIALOG3_PAGE2, 229) \
    X(STR_DIALOG4_PAGE1, 230) \
    X(STR_DIALOG4_PAGE2, 231) \
    X(STR_DIALOG5_PAGE1, 232) \
    X(STR_DIALOG5_PAGE2, 233) \
    X(STR_DIALOG6_PAGE1, 234) \
    X(STR_DIALOG6_PAGE2, 235) \
    X(STR_DIALOG7_PAGE1, 236) \
    X(STR_DIALOG7_PAGE2, 237) \
    X(STR_UI_TITLE_PLAYERS, 238) \
    X(STR_UI_BUT_OK, 239) \
    X(STR_UI_BUT_CANCEL, 240) \
    X(STR_UI_BUT_NEW, 241) \
    X(STR_UI_BUT_DELETE, 242) \
    X(STR_UI_BUT_YES, 243) \
    X(STR_UI_BUT_NO, 244) \
    X(STR_UI_ENTER_NAME, 245) \
    X(STR_UI_NAME_RULES, 246) \
    X(STR_UI_CONFIRM_DELETE, 247) \
    X(STR_UI_MSG_NAMESHORT, 248) \
    X(STR_UI_MSG_NAMEEXISTS, 249) \
    X(STR_UI_TITLE_HIGHSCORES, 250) \
    X(STR_UI_TITLE_OPTIONS, 251) \
    X(STR_UI_SOUND, 252) \
    X(STR_UI_MUSIC, 253) \
    X(STR_UI_FULLSCREEN, 254) \
    X(STR_UI_CURSOR, 255) \
    X(STR_UI_BUT_CREDITS, 256) \
    X(STR_UI_CONFIRM_QUIT, 257) \
    X(STR_UI_BUT_QUIT, 258) \
    X(STR_UI_TITLE_PAUSED, 259) \
    X(STR_UI_BUT_RESUME, 260) \
    X(STR_UI_BUT_OPTIONS, 261) \
    X(STR_UI_BUT_SCORES, 262) \
    X(STR_UI_BUT_EXITLEVEL, 263) \
    X(STR_UI_CONFIRM_RESTART, 264) \
    X(STR_UI_CONFIRM_EXITLEVEL, 265) \
    X(STR_UI_BUT_RESTART, 266) \
    X(STR_UI_BUT_CONTINUE, 267) \
    X(STR_UI_TITLE_NEWPLAYER, 268) \
    X(STR_DIALOG1_PAGE3, 269) \
    X(STR_DIALOG2_PAGE3, 270) \
    X(STR_DIALOG3_PAGE3, 271) \
    X(STR_DIALOG4_PAGE3, 272) \
    X(STR_DIALOG5_PAGE3, 273) \
    X(STR_DIALOG6_PAGE3, 274) \
    X(STR_DIALOG7_PAGE3, 275) \
    // a new entry goes above this line, at the next number, its line ending in a backslash

enum StringId : int {
// Each list entry becomes one enumerator, so X(STR_BUT_OK, 6) turns into "STR_BUT_OK = 6,". The
// comma belongs to the helper because the list puts nothing between its entries; the one left
// after the last entry is legal in an enum.
#define TOLVAREN_STRING_ENUM(name, position) name = position,
    // A name listed twice stops the build here, as an enumerator cannot be defined again. A number
    // given to two names does not, since C++ lets enumerators share a value; that case is caught
    // when kStringNames is built. The enum is unscoped, so its names convert to int and can be
    // passed directly wherever a position is expected.
    TOLVAREN_STRING_LIST(TOLVAREN_STRING_ENUM)
#undef TOLVAREN_STRING_ENUM
};

// Both arguments are ignored: each entry adds just one "+1" to the sum that starts with 0 below.
#define TOLVAREN_STRING_ONE(name, position) +1
// This counts entries and does not look at their numbers. Positions 0 .. 275 make 276 entries, so
// the count is one more than the last position. That holds only while the numbering has no gap: if
// the next entry were numbered 277 instead of 276, the count would become 277 and position 277
// would fail the range check in put. The count is also the size of kStringNames and the bound of
// the search in StringPosition.
inline constexpr int STRING_COUNT = 0 TOLVAREN_STRING_LIST(TOLVAREN_STRING_ONE);
#undef TOLVAREN_STRING_ONE

// The ID text of every position; building it fails to compile when a position is used twice,
// left out or lies outside 0 .. STRING_COUNT - 1.
inline constexpr std::array<std::string_view, STRING_COUNT> kStringNames = [] {
    // Every slot starts as an empty view, and put takes an empty slot to mean that the position is
    // still free. No real ID text can be empty, because each one is the spelling of an enumerator.
    std::array<std::string_view, STRING_COUNT> names{};
    // The lambda fills the local array through its reference capture. It runs during compilation,
    // since the array it helps to build is constexpr, so none of these checks costs anything when
    // the game starts.
    auto put = [&names](int position, std::string_view name) {
        // The two range tests must come before the slot is read, as the last test indexes the
        // array. A throw reached in a constant expression is a compile error, which is how a bad
        // number stops the build. There is no separate search for gaps: STRING_COUNT entries that
        // each take a different slot within range must fill all of them. If a second entry used 5,
        // for example, it would find STR_MENU_OPTIONS there and throw.
        if (position < 0 || position >= STRING_COUNT || !names[static_cast<size_t>(position)].empty())
            throw "string position used twice or out of range";
        // Only a view is stored, not a copy of the characters. It stays valid after the lambda
        // returns because the text is a string literal, which lives as long as the program.
        names[static_cast<size_t>(position)] = name;
    };
// The # operator turns the name into a literal, so the entry for 6 becomes put(6, "STR_BUT_OK");.
// The ID text is therefore always the enumerator's exact spelling, and renaming an entry changes
// the ID as well.
#define TOLVAREN_STRING_NAME(name, position) put(position, #name);
    // This expands to one put call per entry. The order of the entries does not affect the
    // finished table, since put writes by position; it only decides which of two clashing entries
    // is the one that throws.
    TOLVAREN_STRING_LIST(TOLVAREN_STRING_NAME)
#undef TOLVAREN_STRING_NAME
    return names;
}();

// Position of an ID text, -1 when there is none.
constexpr int StringPosition(std::string_view name) {
    // A plain search from position 0 upward, which suits a list of this size and also works in
    // constant expressions. At most one slot can match, because the enum does not allow the same
    // name twice.
    for (int i = 0; i < STRING_COUNT; ++i) {
        // The whole text is compared, with case: "STR_BUT_OK" gives 6, while "STR_BUT" and
        // "str_but_ok" match nothing. An empty name matches nothing either, as no slot is left
        // empty.
        if (kStringNames[static_cast<size_t>(i)] == name) return i;
    }
    // No entry can have position -1, so it cannot be mistaken for a real one. Callers have to test
    // for it before using the result as an index; converted to size_t it would be a huge number.
    return -1;
}
