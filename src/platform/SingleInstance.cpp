// One running game per user: a lock file held with flock, and a local socket beside it on which
// the running game hears a second start asking it to come to the front. A second lock file in
// the folder of the player's files keeps out a copy started with another runtime folder; it
// holds the path of the socket, so that copy can still raise the running game.
#include "platform/System.h"
#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {

namespace {

SingleInstance* g_heldInstance = nullptr;

// $XDG_RUNTIME_DIR is private to the user; /tmp is shared, so the uid goes into the name there.
std::string RuntimeBase(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        struct stat st {};
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return std::string(runtime) + "/" + name;
    }
    return "/tmp/" + name + "-" + std::to_string(::getuid());
}

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void SendRaiseRequest(const std::string& socketPath) {
    sockaddr_un addr{};
    if (!MakeAddress(socketPath, addr)) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        const char request = 'R';
        (void)!::write(fd, &request, 1);
    } else {
        std::fprintf(stderr, "The running game could not be asked to come to the front: %s\n", std::strerror(errno));
    }
    ::close(fd);
}

} // namespace

SingleInstance::SingleInstance(const std::string& name) : m_name(name) {}

SingleInstance::~SingleInstance() {
    if (g_heldInstance == this) g_heldInstance = nullptr;
    if (m_socketFd >= 0) {
        ::close(m_socketFd);
        // Only the holder of the lock may remove the socket: it is the one that made it.
        ::unlink((RuntimeBase(m_name) + ".sock").c_str());
    }
    if (m_folderLockFd >= 0) ::close(m_folderLockFd);
    if (m_lockFd >= 0) ::close(m_lockFd);   // closing releases the flock
}

namespace {

constexpr const char16_t* kFolderLockName = u"instance.lock";
constexpr size_t kMaxSocketPathBytes = sizeof(sockaddr_un::sun_path);

// The socket path a running game left in its folder lock; empty when there is none to trust.
std::string SocketPathIn(int fd) {
    char text[kMaxSocketPathBytes + 1] = {};
    const ssize_t got = ::pread(fd, text, kMaxSocketPathBytes, 0);
    if (got <= 0 || static_cast<size_t>(got) >= kMaxSocketPathBytes) return {};
    const std::string path(text, static_cast<size_t>(got));
    if (path[0] != '/' || path.find('\0') != std::string::npos) return {};
    return path;
}

enum class LockState { Taken, HeldByAnother, Unavailable };

// Opens and locks the lock file at `path`; `fd` stays open unless it is Unavailable. Without a
// lock nothing tells whether another game runs, and refusing to start would lock the player out
// for good, so an unavailable lock lets the start through.
LockState TakeLock(const std::string& path, int& fd) {
    // O_NOFOLLOW: in a shared /tmp a planted symlink must not make us open someone else's file.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "Single-instance lock %s unavailable (%s); starting anyway\n", path.c_str(),
                     std::strerror(errno));
        return LockState::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockState::Taken;
    const int error = errno;
    if (error == EWOULDBLOCK) return LockState::HeldByAnother;
    ::close(fd);
    fd = -1;
    std::fprintf(stderr, "Single-instance lock %s failed (%s); starting anyway\n", path.c_str(), std::strerror(error));
    return LockState::Unavailable;
}

} // namespace

bool SingleInstance::AcquireFolder(const char16_t* gameFolder) {
    if (m_folderLockFd >= 0) return true;
    if (!gameFolder || !*gameFolder) return true;
    std::u16string lockGamePath(gameFolder);
    if (lockGamePath.back() != u'\\') lockGamePath += u'\\';
    lockGamePath += kFolderLockName;
    int fd = -1;
    const LockState state = TakeLock(NativePath(lockGamePath), fd);
    if (state == LockState::Unavailable) return true;
    if (state == LockState::HeldByAnother) {
        const std::string socketPath = SocketPathIn(fd);
        ::close(fd);
        std::fprintf(stderr, "Another game uses the player files in this folder; asking it to come to the front\n");
        if (!socketPath.empty()) SendRaiseRequest(socketPath);
        return false;
    }
    m_folderLockFd = fd;
    // Where a second copy finds this game to raise it.
    const std::string socketPath = m_socketFd >= 0 ? RuntimeBase(m_name) + ".sock" : std::string();
    if (::ftruncate(fd, 0) != 0 ||
        (!socketPath.empty() && ::pwrite(fd, socketPath.data(), socketPath.size(), 0) !=
                                    static_cast<ssize_t>(socketPath.size())))
        std::fprintf(stderr, "A second copy on these files will not be able to raise this window (%s)\n",
                     std::strerror(errno));
    return true;
}

bool SingleInstance::Acquire() {
    if (m_lockFd >= 0) return true;
    const std::string base = RuntimeBase(m_name);
    const std::string lockPath = base + ".lock";
    const std::string socketPath = base + ".sock";

    int fd = -1;
    const LockState state = TakeLock(lockPath, fd);
    if (state == LockState::Unavailable) return true;
    if (state == LockState::HeldByAnother) {
        ::close(fd);
        SendRaiseRequest(socketPath);
        return false;
    }
    m_lockFd = fd;
    g_heldInstance = this;

    // Holding the lock proves no other game is listening, so a socket file left by a run that
    // crashed can go.
    ::unlink(socketPath.c_str());
    sockaddr_un addr{};
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (sock >= 0 && MakeAddress(socketPath, addr) &&
        ::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && ::listen(sock, 4) == 0) {
        m_socketFd = sock;
    } else {
        std::fprintf(stderr, "A second start will not be able to raise this window (%s)\n", std::strerror(errno));
        if (sock >= 0) ::close(sock);
    }
    return true;
}

bool SingleInstance::PollRaiseRequest() {
    if (m_socketFd < 0) return false;
    const int client = ::accept4(m_socketFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return false;
    // The connection itself is the request; what it carries does not matter.
    ::close(client);
    return true;
}

bool PollInstanceRaiseRequest() { return g_heldInstance && g_heldInstance->PollRaiseRequest(); }

} // namespace plat
