// Program entry, start-up initialisation, device events and shut-down.
#pragma once
#include <functional>
#include <initializer_list>
#include "platform/GfxDevice.h"
#include "platform/Result.h"

// The version shown by the menu (string 75 becomes "v" followed by it).
inline constexpr const char16_t* GAME_VERSION = u"2.0.30";

// Returns -1 when the player declines to go on after the graphics check, 0 when another
// instance already runs, otherwise the framework's exit code.
int WinMain();
HRESULT InitApp();
void InitSound();
void CleanupApp();

HRESULT OnCreateDevice(plat::Device* device);
HRESULT OnResetDevice(plat::Device* device);
void OnLostDevice();
void OnDestroyDevice();

// Device selection. Every OpenGL 3.3 device blends into its back buffer and has no choice of
// vertex processing, so both accept what they are given; they keep the start-up's shape.
bool IsDeviceAcceptable(const plat::DeviceCaps& caps, bool windowed);
bool ModifyDeviceSettings(const plat::DeviceCaps& caps);

// The version of the graphics stack (OpenGL here): 3, 3 and a blank when it can start, else
// 0, 0 and a blank.
void GetDXVersion(int* major, int* minor, char16_t* letter);

// Start-up steps, exposed so they can run on their own.
// The folder that holds the game's Data: the program's own folder (the build tree), or, for an
// installed program in <prefix>/bin/, <prefix>/share/tolvaren/, which then becomes g_exeFolder.
// When neither holds a Data folder: a critical report naming both, and false.
bool LocateDataFolder();
// The per-user folder below the user's data folder, created level by level, or the program
// folder's "UserData\" when that cannot be had or cannot hold the game's longest file name (the
// reason goes to the log at InitApp); g_exeFolder must be set. When neither can be had: a
// critical report and false.
bool BuildUserFolder();
// g_tempFilePath and g_dataFolder from the two folders; false when one did not fit.
bool BuildDataPaths();

// Calls the hooks in order and stops at the first failure, which is reported critically and
// returned.
HRESULT RunDeviceHooks(std::initializer_list<std::function<HRESULT()>> hooks);
// For tests: told of each object a device hook is about to reach, in the order reached; null
// (the default) for none.
void SetDeviceHookObserver(void (*observer)(const void* object));
