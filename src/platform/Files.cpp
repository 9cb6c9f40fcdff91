// File access: the game's UTF-16 backslash paths become native paths here, and only here.
// Also the program folder, the per-user base folder, the all-or-nothing file write and the
// clean-up of temporaries a killed run left.
#include "platform/Files.h"
#include "platform/InputText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// The suffix mkstemp gives a temporary beside its target: ".tmp" and six letters or digits.
constexpr char kTempMark[] = ".tmp";
constexpr size_t kTempRandomChars = 6;

// Folders the system named, by their stand-in in the game's form (trailing backslash) and their
// own bytes (trailing slash). Filled at start-up, read at every open.
struct SystemFolder {
    std::u16string game;
    std::string native;
};
std::mutex g_folderMutex;
std::vector<SystemFolder> g_systemFolders;

std::string ToNative(std::u16string_view gamePath) {
    std::string path = Utf16ToUtf8(gamePath);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// The part the game built itself is converted; a system folder it starts with keeps its bytes.
std::string ResolveNative(std::u16string_view gamePath) {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    const SystemFolder* best = nullptr;
    bool whole = false;   // the path is the folder itself, without its trailing separator
    for (const SystemFolder& f : g_systemFolders) {
        const std::u16string_view bare(f.game.data(), f.game.size() - 1);
        const bool prefix = gamePath.substr(0, f.game.size()) == f.game;
        const bool same = gamePath == bare;
        if ((prefix || same) && (!best || f.game.size() > best->game.size())) {
            best = &f;
            whole = same;
        }
    }
    if (!best) return ToNative(gamePath);
    if (whole) return best->native.size() > 1 ? best->native.substr(0, best->native.size() - 1) : best->native;
    return best->native + ToNative(gamePath.substr(best->game.size()));
}

// The folder part of a native path, "." for none.
std::string NativeFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool WritesFile(const char* mode) { return std::strpbrk(mode, "wa+") != nullptr; }

int OpenFlags(const char* mode) {
    const bool plus = std::strchr(mode, '+') != nullptr;
    int flags = O_CLOEXEC;
    switch (mode[0]) {
    case 'w': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: flags |= plus ? O_RDWR : O_RDONLY; break;
    }
    if (std::strchr(mode, 'x')) flags |= O_EXCL;
    return flags;
}

bool IsStaleTemporaryName(const char* name) {
    const size_t n = std::strlen(name);
    const size_t mark = sizeof kTempMark - 1;
    if (n <= mark + kTempRandomChars) return false;   // something must come before the mark
    const char* tail = name + n - kTempRandomChars - mark;
    if (std::strncmp(tail, kTempMark, mark) != 0) return false;
    return std::all_of(tail + mark, name + n, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

} // namespace

std::u16string AdoptSystemFolder(const std::string& nativeFolder) {
    if (nativeFolder.empty() || nativeFolder[0] != '/') return {};
    std::string native = nativeFolder;
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    if (native != "/") native += '/';
    const std::u16string game = GamePath(native);
    std::lock_guard<std::mutex> lock(g_folderMutex);
    // The latest word on a stand-in holds: the environment may have changed since.
    auto same = std::find_if(g_systemFolders.begin(), g_systemFolders.end(),
                             [&](const SystemFolder& f) { return f.game == game; });
    if (same != g_systemFolders.end()) same->native = native;
    else g_systemFolders.push_back({game, native});
    return game;
}

std::string NativePath(const char16_t* gamePath) {
    if (!gamePath) return {};
    return ResolveNative(std::u16string_view(gamePath, Utf16Length(gamePath)));
}

std::string NativePath(const std::u16string& gamePath) { return ResolveNative(gamePath); }

std::u16string GamePath(const std::string& nativePath) {
    std::u16string path = Utf8ToUtf16(nativePath);
    for (char16_t& c : path)
        if (c == u'/') c = u'\\';
    return path;
}

FILE* OpenFile(const char16_t* gamePath, const char* mode) {
    if (!gamePath || !*gamePath || !mode || !*mode) return nullptr;
    const std::string path = NativePath(gamePath);
    if (!WritesFile(mode)) return std::fopen(path.c_str(), mode);
    // A symlink planted where the game writes (its folder may be the shared UserData/) must not
    // make it truncate or create a file elsewhere: the last component is never followed.
    const int fd = ::open(path.c_str(), OpenFlags(mode) | O_NOFOLLOW, 0666);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, mode);
    if (!file) ::close(fd);
    return file;
}

HRESULT ReadWholeFile(const char16_t* gamePath, std::vector<uint8_t>& bytes, size_t maxBytes) {
    bytes.clear();
    FILE* file = OpenFile(gamePath, "rb");
    if (!file) return E_NOTFOUND;
    // A file that says at once it is too large is not read at all.
    struct stat st {};
    if (::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > maxBytes) {
        std::fclose(file);
        return E_FILETOOLARGE;
    }
    uint8_t chunk[16384];
    size_t got;
    bool tooBig = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (bytes.size() + got > maxBytes) { tooBig = true; break; }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = tooBig || std::ferror(file);
    std::fclose(file);
    if (failed) {
        bytes.clear();
        return tooBig ? E_FILETOOLARGE : E_INVALIDDATA;
    }
    return S_OK;
}

bool FileExists(const char16_t* gamePath) {
    if (!gamePath || !*gamePath) return false;
    struct stat st {};
    return ::stat(NativePath(gamePath).c_str(), &st) == 0;
}

namespace {

bool MakeNativeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st {};
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool CreateFolder(const char16_t* gamePath) {
    if (!gamePath || !*gamePath) return false;
    return MakeNativeFolder(NativePath(gamePath));
}

bool CreateFolderLevels(const char16_t* gamePath) {
    if (!gamePath || !*gamePath) return false;
    // Level by level in the native form: a system folder's name may hold a backslash, which is
    // no level of its own.
    std::string path = NativePath(gamePath);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!MakeNativeFolder(path.substr(0, i))) return false;
        }
    }
    return true;
}

bool RemoveFile(const char16_t* gamePath) {
    if (!gamePath || !*gamePath) return false;
    return ::unlink(NativePath(gamePath).c_str()) == 0;
}

bool RenameFile(const char16_t* from, const char16_t* to) {
    if (!from || !to || !*from || !*to) return false;
    return ::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

bool MoveFileAside(const char16_t* gamePath, std::u16string* aside) {
    if (!gamePath || !*gamePath) return false;
    const std::string from = NativePath(gamePath);
    for (int n = 1; n <= 100; ++n) {
        const std::string suffix = n == 1 ? ".damaged" : ".damaged" + std::to_string(n);
        const std::string to = from + suffix;
        // A hard link fails when the name is taken, so no earlier copy is ever replaced; where the
        // file system has no links, a rename to a name that does not exist yet.
        bool moved = false;
        if (::link(from.c_str(), to.c_str()) == 0) {
            moved = ::unlink(from.c_str()) == 0;
            if (!moved) ::unlink(to.c_str());
        } else if (errno == EEXIST) {
            continue;
        } else {
            struct stat st {};
            if (::lstat(to.c_str(), &st) == 0) continue;
            moved = ::rename(from.c_str(), to.c_str()) == 0;
        }
        if (!moved) return false;
        if (aside) *aside = std::u16string(gamePath) + Utf8ToUtf16(suffix);
        return true;
    }
    return false;
}

std::vector<std::u16string> ListFolderFiles(const char16_t* gameFolder, std::u16string_view suffix) {
    std::vector<std::u16string> names;
    if (!gameFolder || !*gameFolder) return names;
    DIR* dir = ::opendir(NativePath(gameFolder).c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        const std::u16string name = Utf8ToUtf16(entry->d_name);
        if (name.find(u'\uFFFD') != std::u16string::npos) continue;
        if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool WriteFileAtomically(const char16_t* gamePath, const void* data, size_t size) {
    if (!gamePath || !*gamePath || (!data && size != 0)) return false;
    const std::string target = NativePath(gamePath);
    // mkstemp in the target's own folder: rename is only atomic within one file system, and a
    // unique name keeps two writers of the same file from sharing a temporary.
    // mkstemp creates its file exclusively, so a planted symlink is never followed; the rename
    // then replaces a link at the target with the file instead of writing through it.
    std::string temp = target + kTempMark + std::string(kTempRandomChars, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;

    bool ok = true;
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno != EINTR) ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    // mkstemp makes the file 0600; the game's files are ordinary user files.
    if (ok) ok = ::fchmod(fd, 0644) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here no longer endangers either version.
    const int dfd = ::open(NativeFolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool IsSafeFileName(const char16_t* name) {
    if (!name || !*name) return false;
    size_t n = 0;
    for (; name[n]; ++n) {
        const char16_t c = name[n];
        if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':') return false;
    }
    if (n == 1 && name[0] == u'.') return false;
    if (n == 2 && name[0] == u'.' && name[1] == u'.') return false;
    return true;
}

int RemoveStaleTemporaries(const char16_t* gameFolder) {
    if (!gameFolder || !*gameFolder) return 0;
    const std::string folder = NativePath(gameFolder);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsStaleTemporaryName(entry->d_name)) continue;
        // Only plain files and links (unlinking a link leaves its target alone), never a folder.
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

namespace {
// The running program's own path, as the system has it; empty when it cannot be read.
std::string NativeExecutablePath() {
    std::string buf(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    buf.resize(static_cast<size_t>(n));
    return buf;
}
} // namespace

std::u16string ExecutablePath() {
    const std::string native = NativeExecutablePath();
    if (native.empty()) return {};
    return GamePath(native);
}

std::u16string ExecutableFolder() {
    const std::string native = NativeExecutablePath();
    if (native.empty()) return {};
    // Cut in the native form: the program's own name may hold a backslash.
    return AdoptSystemFolder(NativeFolderOf(native));
}

std::u16string InstalledDataFolder() {
    const std::string native = NativeExecutablePath();
    if (native.empty()) return {};
    // /proc/self/exe has every link resolved, so a program started through a link in PATH
    // still finds the prefix it was installed under.
    const std::string prefix = NativeFolderOf(NativeFolderOf(native));
    return AdoptSystemFolder((prefix == "/" ? std::string() : prefix) + "/share/tolvaren");
}

bool FolderExists(const char16_t* gamePath) {
    if (!gamePath || !*gamePath) return false;
    struct stat st {};
    return ::stat(NativePath(gamePath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::u16string UserDataBase() {
    std::string base;
    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        base = std::string(home) + "/.local/share";
    }
    std::u16string path = AdoptSystemFolder(base);
    // Without the trailing backslash, as callers append "\\Brenvik\\".
    if (path.size() > 1) path.pop_back();
    return path;
}

} // namespace plat
