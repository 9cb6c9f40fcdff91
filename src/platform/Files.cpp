// File access: the game's UTF-16 backslash paths become native UTF-8 paths here, and only here.
// Also the program path, the per-user base folder and the all-or-nothing file write.
#include "platform/Files.h"
#include "platform/InputText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>

namespace plat {

namespace {

std::string ToNative(std::u16string_view gamePath) {
    std::string path = Utf16ToUtf8(gamePath);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

} // namespace

std::string NativePath(const char16_t* gamePath) {
    if (!gamePath) return {};
    return ToNative(std::u16string_view(gamePath, Utf16Length(gamePath)));
}

std::string NativePath(const std::u16string& gamePath) { return ToNative(gamePath); }

FILE* OpenFile(const char16_t* gamePath, const char* mode) {
    if (!gamePath || !*gamePath || !mode) return nullptr;
    return std::fopen(NativePath(gamePath).c_str(), mode);
}

HRESULT ReadWholeFile(const char16_t* gamePath, std::vector<uint8_t>& bytes, size_t maxBytes) {
    bytes.clear();
    FILE* file = OpenFile(gamePath, "rb");
    if (!file) return E_NOTFOUND;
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
        return E_INVALIDDATA;
    }
    return S_OK;
}

bool FileExists(const char16_t* gamePath) {
    if (!gamePath || !*gamePath) return false;
    struct stat st {};
    return ::stat(NativePath(gamePath).c_str(), &st) == 0;
}

bool CreateFolder(const char16_t* gamePath) {
    if (!gamePath || !*gamePath) return false;
    const std::string path = NativePath(gamePath);
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st {};
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const char16_t* gamePath) {
    if (!gamePath || !*gamePath) return false;
    return ::unlink(NativePath(gamePath).c_str()) == 0;
}

bool RenameFile(const char16_t* from, const char16_t* to) {
    if (!from || !to || !*from || !*to) return false;
    return ::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

bool WriteFileAtomically(const char16_t* gamePath, const void* data, size_t size) {
    if (!gamePath || !*gamePath || (!data && size != 0)) return false;
    const std::string target = NativePath(gamePath);
    // mkstemp in the target's own folder: rename is only atomic within one file system, and a
    // unique name keeps two writers of the same file from sharing a temporary.
    std::string temp = target + ".tmpXXXXXX";
    const int fd = ::mkstemp(temp.data());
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
    std::string folder = target;
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : folder.substr(0, slash));
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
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

std::u16string ExecutablePath() {
    std::string buf(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    buf.resize(static_cast<size_t>(n));
    std::u16string path = Utf8ToUtf16(buf);
    for (char16_t& c : path)
        if (c == u'/') c = u'\\';
    return path;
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
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // The game's form, like the program path, so folders built from either look alike.
    std::u16string path = Utf8ToUtf16(base);
    for (char16_t& c : path)
        if (c == u'/') c = u'\\';
    return path;
}

} // namespace plat
