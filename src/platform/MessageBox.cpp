// Modal message boxes through SDL, with a plain-text fallback on standard error when there is no
// display, and the test seam that presets answers and records every box. SDL shows a box on X11
// from a helper process it forks and waits for; the helper is tied to the game here, so that
// it dies with the game and a request to end the game (SIGTERM, SIGINT) closes it.
#include "platform/System.h"
#include "platform/Framework.h"
#include "platform/InputText.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace plat {

namespace {

ShownMessageBox g_lastBox;
std::optional<MsgAnswer> g_presetAnswer;

MsgAnswer DefaultAnswer(MsgButtons buttons) {
    // Whoever cannot be asked has not agreed: a question counts as declined.
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
}

// The headless drivers have no screen to put a box on; SDL would otherwise try X11 or Wayland
// behind their back and could block a test run on an invisible box.
bool HeadlessVideo() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

Uint32 IconFlag(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case MsgIcon::Warning:
    case MsgIcon::Question: return SDL_MESSAGEBOX_WARNING;   // SDL has no question icon
    case MsgIcon::Information: return SDL_MESSAGEBOX_INFORMATION;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

// ---- The box's helper process ----------------------------------------------------------------

std::atomic<bool> g_boxShowing{false};
std::atomic<pid_t> g_gamePid{0};
int g_helperPipe[2] = {-1, -1};   // the helper writes its process id here
volatile sig_atomic_t g_endSignal = 0;

// Runs in every child forked while a box is up (the box's helper): it is to die with the game,
// and it tells the game its process id so that an end request can close it.
void TieForkedChildToGame() {
    if (!g_boxShowing.load()) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != g_gamePid.load()) ::_exit(1);   // the game died before the line above
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigaction(SIGTERM, &plain, nullptr);
    ::sigaction(SIGINT, &plain, nullptr);
    const pid_t self = ::getpid();
    (void)!::write(g_helperPipe[1], &self, sizeof self);
}

void EndBoxOnSignal(int signal) {
    g_endSignal = signal;
    pid_t helper = 0;
    while (::read(g_helperPipe[0], &helper, sizeof helper) == static_cast<ssize_t>(sizeof helper))
        if (helper > 0) ::kill(helper, SIGKILL);
}

// While it lives, an end request closes the box; when it goes, the request is passed on as if it
// had come now (SDL turns it into the quit of the main loop), so the game ends as asked.
class BoxHelperWatch {
public:
    BoxHelperWatch() {
        static std::once_flag registered;
        std::call_once(registered, [] { ::pthread_atfork(nullptr, nullptr, TieForkedChildToGame); });
        if (::pipe2(g_helperPipe, O_CLOEXEC | O_NONBLOCK) != 0) g_helperPipe[0] = g_helperPipe[1] = -1;
        g_gamePid.store(::getpid());
        g_endSignal = 0;
        struct sigaction action {};
        action.sa_handler = EndBoxOnSignal;   // no SA_RESTART: SDL's wait for the helper goes on
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, &m_oldTerm);
        ::sigaction(SIGINT, &action, &m_oldInt);
        g_boxShowing.store(true);
    }
    ~BoxHelperWatch() {
        g_boxShowing.store(false);
        ::sigaction(SIGTERM, &m_oldTerm, nullptr);
        ::sigaction(SIGINT, &m_oldInt, nullptr);
        for (int& fd : g_helperPipe) {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
        if (const int signal = g_endSignal) {
            g_endSignal = 0;
            const struct sigaction& old = signal == SIGTERM ? m_oldTerm : m_oldInt;
            // A handler of SDL's turns it into the main loop's quit; before SDL set one, the game
            // quits through the framework, as it would when the box was answered.
            if (old.sa_handler == SIG_IGN) return;
            if (old.sa_handler == SIG_DFL) PostQuit(0);
            else ::raise(signal);
        }
    }
    BoxHelperWatch(const BoxHelperWatch&) = delete;
    BoxHelperWatch& operator=(const BoxHelperWatch&) = delete;
    bool EndRequested() const { return g_endSignal != 0; }

private:
    struct sigaction m_oldTerm {};
    struct sigaction m_oldInt {};
};

void WriteToStderr(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
}

} // namespace

MsgAnswer ShowMessageBox(const char16_t* title, const char16_t* text, MsgButtons buttons, MsgIcon icon) {
    g_lastBox.title = title ? title : u"";
    g_lastBox.text = text ? text : u"";
    g_lastBox.buttons = buttons;
    g_lastBox.icon = icon;
    ++g_lastBox.count;
    if (g_presetAnswer) return *g_presetAnswer;

    const std::string title8 = Utf16ToUtf8(g_lastBox.title);
    const std::string text8 = Utf16ToUtf8(g_lastBox.text);
    if (HeadlessVideo()) {
        WriteToStderr(title8, text8);
        return DefaultAnswer(buttons);
    }

    enum { kIdOk = 1, kIdYes = 2, kIdNo = 3 };
    const SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdOk, "OK"},
    };
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIdYes, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdNo, "No"},
    };
    SDL_MessageBoxData data{};
    data.flags = IconFlag(icon);
    data.window = nullptr;   // no owner, so it also works before or without the game's window
    data.title = title8.c_str();
    data.message = text8.c_str();
    if (buttons == MsgButtons::YesNo) {
        data.numbuttons = 2;
        data.buttons = yesNoButtons;
    } else {
        data.numbuttons = 1;
        data.buttons = okButtons;
    }
    int pressed = -1;
    BoxHelperWatch watch;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || watch.EndRequested()) {
        WriteToStderr(title8, text8);
        return DefaultAnswer(buttons);
    }
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    // Closing the box (pressed stays -1) is no consent either.
    return pressed == kIdYes ? MsgAnswer::Yes : MsgAnswer::No;
}

void SetMessageBoxAnswer(std::optional<MsgAnswer> answer) { g_presetAnswer = answer; }

const ShownMessageBox& LastMessageBox() { return g_lastBox; }

} // namespace plat
