// Program entry, start-up initialisation, device events and shut-down: the fixed order in which
// the game comes up, forwards device events to every object owning textures, and goes down.
#include "shell/Startup.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "base/content/StringIds.h"
#include "board/Playground.h"
#include "book/Interlevel.h"
#include "book/MeshManager.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "media/StringsManager.h"
#include "media/TextureManager.h"
#include "media/TexturedFont.h"
#include "platform/Files.h"
#include "platform/Framework.h"
#include "platform/System.h"
#include "platform/WindowIcon.h"
#include "screens/Back.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "shell/FrameLoop.h"
#include "base/GameRand.h"
#include "shell/GameStates.h"
#include "shell/Input.h"
#include "base/Paths.h"
#include "base/Profiles.h"
#include "base/Random.h"
#include "base/SaveData.h"
#include "base/Settings.h"
#include "base/UserFileSave.h"
#include "base/WideFormat.h"
#include "base/WideText.h"
#include "shell/WindowPolicy.h"
#include "ui/ControlsManager.h"

namespace {

constexpr const char* INSTANCE_NAME = "TolvarenWindowClass";
constexpr int REQUIRED_GL_MAJOR = 3;
constexpr int REQUIRED_GL_MINOR = 3;

// Why the per-user folder was not used, for the log once InitApp has emptied it.
std::u16string g_userFolderNote;

// Asks whether to go on when the graphics stack is too old; true to go on.
bool CheckGraphicsVersion() {
    int major = 0, minor = 0;
    char16_t letter = u' ';
    GetDXVersion(&major, &minor, &letter);
    if (major > REQUIRED_GL_MAJOR || (major == REQUIRED_GL_MAJOR && minor >= REQUIRED_GL_MINOR)) return true;

    char16_t text[1024];
    FormatW(text, std::size(text),
            u"You need to update your OpenGL version to OpenGL 3.3\nYour current OpenGL version is %d.%d%c\n"
            u"To update your OpenGL version please install a current graphics driver, see"
            u" https://www.khronos.org/opengl/wiki/Getting_Started\n"
            u"\n The application may not work properly if run.  Do you wish to continue anyway?",
            major, minor, static_cast<int>(letter));
    return plat::ShowMessageBox(u"Minimum Requirements", text, plat::MsgButtons::YesNo, plat::MsgIcon::Question) ==
           plat::MsgAnswer::Yes;
}

bool PauseAllowed() { return g_pauseAllowed != 0; }

// The text of string i, or null when the strings are missing.
const char16_t* StringText(int i) {
    const auto& entries = g_stringsManager.m_entries;
    if (i < 0 || static_cast<size_t>(i) >= entries.size() || !entries[i]) return nullptr;
    return entries[i]->text.get();
}

void (*s_deviceHookObserver)(const void* object) = nullptr;

// The objects owning device resources, written once in the one order every device event
// reaches them. Creation and reset stop at the first failure; loss and destruction are
// notifications whose hooks never fail, so every object hears of them.
template <class Call>
HRESULT ForwardToDeviceObjects(Call call) {
    auto reach = [&call](auto& object) {
        return [&call, &object]() -> HRESULT {
            if (s_deviceHookObserver) s_deviceHookObserver(&object);
            return call(object);
        };
    };
    return RunDeviceHooks({reach(g_textureManager), reach(g_controlsManager), reach(g_fontsManager),
                           reach(g_particleManager), reach(g_back), reach(g_playground), reach(g_interlevel),
                           reach(g_meshManager)});
}

} // namespace

void SetDeviceHookObserver(void (*observer)(const void* object)) { s_deviceHookObserver = observer; }

HRESULT RunDeviceHooks(std::initializer_list<std::function<HRESULT()>> hooks) {
    for (const auto& hook : hooks) {
        const HRESULT hr = hook();
        if (FAILED(hr)) {
            ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(hr));
            return hr;
        }
    }
    return S_OK;
}

bool IsDeviceAcceptable(const plat::DeviceCaps& caps, bool windowed) {
    (void)caps;
    (void)windowed;
    return true;
}

bool ModifyDeviceSettings(const plat::DeviceCaps& caps) {
    (void)caps;
    return true;
}

void GetDXVersion(int* major, int* minor, char16_t* letter) {
    const bool ok = plat::CanStartGraphics();
    if (major) *major = ok ? REQUIRED_GL_MAJOR : 0;
    if (minor) *minor = ok ? REQUIRED_GL_MINOR : 0;
    if (letter) *letter = u' ';
}

namespace {

// The per-user folder below the user's data folder when it can hold the game's files and can be
// made; otherwise why not, in g_userFolderNote.
bool TryDataHomeFolder(char16_t* folder) {
    const std::u16string base = plat::UserDataBase();
    if (base.empty()) {
        g_userFolderNote = u"There is no per-user data folder (neither XDG_DATA_HOME nor HOME is set).";
        return false;
    }
    if (FormatW(folder, MAX_PATH_CHARS, u"%s\\Brenvik\\Tolvaren\\", base.c_str()).truncated ||
        !FolderHoldsUserFiles(folder)) {
        g_userFolderNote = FormatWString(u"The per-user folder below %s is too long for the game's file names.",
                                         base.c_str());
        return false;
    }
    if (!plat::CreateFolderLevels(folder)) {
        g_userFolderNote = FormatWString(u"The per-user folder %s could not be made.", folder);
        return false;
    }
    return true;
}

} // namespace

bool BuildUserFolder() {
    g_userFolderNote.clear();
    char16_t folder[MAX_PATH_CHARS] = {};
    if (TryDataHomeFolder(folder)) {
        WStrCopy(g_userFolder, MAX_PATH_CHARS, folder);
        return true;
    }
    g_userFolderNote += u" The player's files are kept in the program's UserData folder instead.\n";
    if (g_exeFolder[0] && !FormatW(g_userFolder, MAX_PATH_CHARS, u"%sUserData\\", g_exeFolder).truncated &&
        FolderHoldsUserFiles(g_userFolder) && plat::CreateFolder(g_userFolder))
        return true;

    // There is no folder for the log either; the critical report still shows its box (or
    // writes to standard error) and ends the game before anything is played and lost.
    g_userFolder[0] = 0;
    g_userFolderNote.clear();
    ReportError(REPORT_CRITICAL, __FILE__, __LINE__,
                u"No folder for the player's files could be made (tried %s and %sUserData). Nothing could be saved.",
                folder[0] ? folder : u"no per-user folder", g_exeFolder);
    return false;
}

namespace {
// The desktop's menu entry shows the same picture.
void SetGameWindowIcon() {
    char16_t icon[MAX_PATH_CHARS] = {};
    if (!FormatPath(icon, MAX_PATH_CHARS, u"%sData\\interfaces\\icon.png", g_exeFolder)) return;
    if (FAILED(plat::SetWindowIcon(icon)))
        LogMessageW(u"The window icon %s could not be read; the window keeps the desktop's default icon.\n", icon);
}
} // namespace

bool LocateDataFolder() {
    char16_t data[MAX_PATH_CHARS] = {};
    if (FormatPath(data, MAX_PATH_CHARS, u"%sData", g_exeFolder) && plat::FolderExists(data)) return true;
    const std::u16string installed = plat::InstalledDataFolder();
    char16_t installedData[MAX_PATH_CHARS] = {};
    if (!installed.empty() && FormatPath(installedData, MAX_PATH_CHARS, u"%sData", installed.c_str()) &&
        plat::FolderExists(installedData)) {
        WStrCopy(g_exeFolder, MAX_PATH_CHARS, installed.c_str());
        return true;
    }
    ReportError(REPORT_CRITICAL, __FILE__, __LINE__,
                u"The game's data could not be found: there is no Data folder in %s nor in %s.", g_exeFolder,
                installed.empty() ? u"an installed game's share folder" : installed.c_str());
    return false;
}

bool BuildDataPaths() {
    const bool temp = FormatPath(g_tempFilePath, MAX_PATH_CHARS, u"%sdata.tmp", g_userFolder);
    const bool data = FormatPath(g_dataFolder, MAX_PATH_CHARS, u"%sData", g_exeFolder);
    return temp && data;
}

int WinMain() {
    // Two reads of the tick count: the two generators must not start from the same value.
    GameSRand(plat::GetTickCount());
    g_random.Seed(plat::GetTickCount());

    // A second start only asks the running game to come to the front.
    plat::SingleInstance instance(INSTANCE_NAME);
    if (!instance.Acquire()) return 0;

    GetExeFolder(g_exeFolder, MAX_PATH_CHARS);
    if (!g_exeFolder[0]) {
        // Looking for the data anywhere else (an ancestor of the folder, the working folder)
        // would read files that are not the game's.
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__,
                    u"The program's folder could not be found, or its path is longer than %d characters.",
                    static_cast<int>(MAX_PATH_CHARS - 1));
        return plat::QuitValue();
    }
    // The loop never runs, so the critical report's quit value is the exit code.
    if (!LocateDataFolder()) return plat::QuitValue();
    if (!BuildUserFolder()) return plat::QuitValue();
    // A copy started with another runtime folder still shares these files: it must not run.
    if (!instance.AcquireFolder(g_userFolder)) return 0;
    BuildDataPaths();
    // The lock proves no other game of this user is between a temporary and its rename.
    if (instance.Held()) plat::RemoveStaleTemporaries(g_userFolder);

    if (!CheckGraphicsVersion()) return -1;

    plat::Callbacks callbacks;
    callbacks.onCreateDevice = OnCreateDevice;
    callbacks.onResetDevice = OnResetDevice;
    callbacks.onLostDevice = OnLostDevice;
    callbacks.onDestroyDevice = OnDestroyDevice;
    callbacks.onFrameMove = OnFrameMove;
    callbacks.onFrameRender = OnFrameRender;
    callbacks.onKeyboard = KeyboardProc;
    callbacks.onMouse = MouseProc;
    callbacks.onMsg = MsgProc;
    callbacks.onToggleFullScreen = [] { DXUTToggleFullScreen(); };
    plat::SetCallbacks(callbacks);
    plat::SetPauseAllowedQuery(PauseAllowed);

    const HRESULT init = InitApp();
    if (FAILED(init))
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"CRITICAL - FAILED(hr) HR=%x", static_cast<unsigned>(init));

    char16_t title[MAX_PATH_CHARS] = {};
    if (const char16_t* text = StringText(STR_WINDOW_TITLE)) FormatW(title, MAX_PATH_CHARS, u"%s", text);
    if (FAILED(plat::CreateGameWindow(title))) LogMessageA("The game window could not be created.\n");
    else SetGameWindowIcon();
    // The device fires OnCreateDevice and OnResetDevice.
    if (FAILED(plat::CreateDevice(true, plat::kFrameWidth, plat::kFrameHeight)))
        LogMessageA("The drawing device could not be created.\n");
    plat::ShowSystemCursor(true);

    LoadUsers();
    LoadGame();
    LoadSettings();

    // A desktop no larger than the frame cannot show the window whole, so the game draws its own
    // cursor there. No recorded work area (no windowed device) says nothing about the desktop.
    if (g_workAreaWidth > 0 && g_workAreaWidth <= plat::kFrameWidth && g_workAreaHeight <= plat::kFrameHeight &&
        !g_fullScreen) {
        g_customCursorSetting = 1;
        LogMessageA("Minimum Desktop Resolution found (1024x768) ! Forcing custom mouse cursor !\n");
    }
    // Without a device there is nothing to switch, and a failed switch would overwrite the
    // stored choice with "windowed".
    if (g_fullScreen && plat::GetDevice()) DXUTToggleFullScreen();

    InitSound();
    SetGameState(GAME_STATE_SPLASHES, 0, 0);
    plat::MainLoop();

    // A critical report's quit value (-2) ends the program with a failure status, so whoever
    // started the game can tell a crash-like end from a quit; the shut-down forgets the value.
    const int quitValue = plat::QuitValue();
    CleanupApp();
    plat::Shutdown();
    return quitValue != 0 ? quitValue : plat::GetExitCode();
}

HRESULT InitApp() {
    ClearErrorLog();
    ResetSaveFailureNotice();
    if (!g_userFolderNote.empty()) LogMessageW(u"%s", g_userFolderNote.c_str());

    g_pauseAllowed = 0;
    g_transitionActive = 0;
    g_leftButton = BUTTON_UP;
    g_rightButton = BUTTON_UP;
    ForgetMousePresses();
    ReleaseCaptureTexture();

    InitDrawingObjects();
    g_gameState = GAME_STATE_NONE;

    char16_t path[MAX_PATH_CHARS];
    FormatPath(path, MAX_PATH_CHARS, u"%s\\strings.xml", g_dataFolder);
    if (FAILED(g_stringsManager.LoadStringsXML(path)))
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"Critical Error! Failed loading strings XML.");
    else
        g_stringsManager.SetString(STR_VERSION, u"v%s", GAME_VERSION);
    return S_OK;
}

void InitSound() {
    if (FAILED(g_pSoundManager.Init(2, 44100, 16)))
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Failed INITSOUND->g_pSoundManager->Init()\nSOUNDS WILL BE DISABLED!\n");
}

void CleanupApp() {
    ClearUsers();
    g_users.shrink_to_fit();

    g_back.Release();
    g_controlsManager.Release();
    g_interlevel.Clear();
    g_particleManager.Release();
    g_playground.UnloadLevel();
    g_fontsManager.RemoveAll();
    g_pSoundManager.Release();
    g_meshManager.RemoveAll();
    g_textureManager.RemoveAll();
}

HRESULT OnCreateDevice(plat::Device* device) {
    SetAmbientAndLight(device);
    for (CMeshInstance& instance : g_meshInstances) instance.SetDevice(device);

    const HRESULT hr = ForwardToDeviceObjects([device](auto& object) { return object.OnCreateDevice(device); });
    if (FAILED(hr)) return hr;

    RecordRenderCaps(device);
    Set2DRenderStates(device);
    return S_OK;
}

HRESULT OnResetDevice(plat::Device* device) {
    SetAmbientAndLight(device);

    const HRESULT sprite = CreateSpriteBatch(device);
    if (FAILED(sprite)) {
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(sprite));
        return sprite;
    }
    BuildOrthoMatrix();

    const HRESULT hr = ForwardToDeviceObjects([device](auto& object) { return object.OnResetDevice(device); });
    if (FAILED(hr)) return hr;

    g_fullScreen = plat::IsWindowed() ? 0 : 1;
    RecordWorkArea();

    Set2DRenderStates(device);
    // Without the capture texture the transitions fall back to plain fades; that is no failure.
    CreateCaptureTexture(device);
    return S_OK;
}

// The sprite batch goes first: its queue points at textures the managers are about to free, and
// ending it after them would draw from freed memory.
void OnLostDevice() {
    ReleaseSpriteBatch();
    ForwardToDeviceObjects([](auto& object) {
        object.OnLostDevice();
        return S_OK;
    });
    ReleaseCaptureTexture();
}

void OnDestroyDevice() {
    // A device destroyed without a loss first must not leave these pointing at it.
    ReleaseSpriteBatch();
    ForwardToDeviceObjects([](auto& object) {
        object.OnDestroyDevice();
        return S_OK;
    });
    ReleaseCaptureTexture();
}
