// Small services of the operating system: message boxes, the tick count, the single-instance
// lock, and the check that the graphics stack can start.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { Error, Warning, Question, Information };
enum class MsgAnswer { Ok, Yes, No };

// Modal box. Without a display it writes title and text to stderr and answers No (or Ok).
MsgAnswer ShowMessageBox(const char16_t* title, const char16_t* text, MsgButtons buttons, MsgIcon icon);

// Test seams: preset the answer of the next boxes, and read what the last box said.
void SetMessageBoxAnswer(std::optional<MsgAnswer> answer);
struct ShownMessageBox { std::u16string title, text; MsgButtons buttons; MsgIcon icon; int count = 0; };
const ShownMessageBox& LastMessageBox();

// Milliseconds of a monotonic clock, as a 32-bit unsigned value.
uint32_t GetTickCount();

// True when video can start and an OpenGL 3.3 context can be made.
bool CanStartGraphics();

// Single instance: a lock file plus a local socket. Acquire returns true for the first instance;
// a second one gets false, and has asked the first (through the socket) to raise its window.
class SingleInstance {
public:
    explicit SingleInstance(const std::string& name);   // e.g. "TolvarenWindowClass"
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;             // owns the lock and the socket
    SingleInstance& operator=(const SingleInstance&) = delete;
    bool Acquire();
    // The same lock in the folder of the player's files (game path form), whatever runtime
    // folder each copy has: false when another game uses that folder, which has then been
    // asked to raise its window. A folder where no lock file can be made lets the start through.
    bool AcquireFolder(const char16_t* gameFolder);
    // True only while this process holds both locks (a start let through without one holds
    // none): then no other game of this user runs on these files.
    bool Held() const { return m_lockFd >= 0 && m_folderLockFd >= 0; }
    // The first instance polls this each frame: true once per raise request received.
    bool PollRaiseRequest();
private:
    std::string m_name;
    int m_lockFd = -1;
    int m_folderLockFd = -1;
    int m_socketFd = -1;
};

// The raise requests of the instance that this process holds (none held: false). The framework
// polls this every turn of its loop and raises the window.
bool PollInstanceRaiseRequest();

} // namespace plat
