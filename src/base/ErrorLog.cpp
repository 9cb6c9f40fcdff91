// The error log "error.log" in the per-user folder, and ReportError. Every entry opens, appends
// and closes the file, so the log is complete on disk even when the program dies right after.
// Wide messages are written as UTF-8 and every line break as CR LF, as a text-mode log reads on
// the platform the game's logs were first written for.
#include "base/ErrorLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Framework.h"
#include "platform/System.h"
#include "base/Paths.h"
#include "base/WideFormat.h"
#include "base/WideText.h"

namespace {

constexpr size_t kReportChars = 2048;
constexpr size_t kHeaderChars = 260;

// The last warning since the log was emptied: a critical report is often only the caller's
// "FAILED(hr)" after a loader warned what was wrong, and the player's box should say that too.
std::u16string g_lastWarning;

// Opens the log; null (and the entry is lost) when the folder is missing or not writable.
FILE* OpenLog(const char* mode) {
    // Without a per-user folder there is no log: "error.log" alone would land in the working folder.
    if (!g_userFolder[0]) return nullptr;
    char16_t path[MAX_PATH_CHARS];
    // Not FormatPath: that logs, and a cut name would be another file.
    if (FormatW(path, MAX_PATH_CHARS, u"%serror.log", g_userFolder).truncated) return nullptr;
    return plat::OpenFile(path, mode);
}

void WriteTextMode(FILE* file, std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    std::fwrite(out.data(), 1, out.size(), file);
}

void WriteEntry(std::string_view message) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[16] = "00:00:00";
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    FILE* file = OpenLog("ab");
    bool written = false;
    if (file) {
        std::fprintf(file, "%s\t", stamp);
        WriteTextMode(file, message);
        written = !std::ferror(file);
        written = std::fclose(file) == 0 && written;
    }
    // A folder that exists but takes no log (full, read-only) must not swallow the entry: it
    // may be the only word of why the game cannot save or plays no sound.
    if (!written && g_userFolder[0]) {
        std::fprintf(stderr, "error.log cannot be written; %s\t%.*s", stamp, static_cast<int>(message.size()),
                     message.data());
        if (message.empty() || message.back() != '\n') std::fputc('\n', stderr);
        std::fflush(stderr);
    }
}

} // namespace

void GetExeFolder(char16_t* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return;
    // A folder cut short would be an ancestor of the program's, where the game would look for
    // its data: one that does not fit is left empty.
    if (FormatW(buffer, capacity, u"%s", plat::ExecutableFolder().c_str()).truncated) buffer[0] = 0;
}

void LogMessageA(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    va_list sizing;
    va_copy(sizing, args);
    const int n = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::vector<char> text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    WriteEntry(std::string_view(text.data(), n > 0 ? static_cast<size_t>(n) : 0));
}

void LogMessageW(const char16_t* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::u16string text;
    {
        // Measure by formatting into a growing buffer: the message has no bound of its own.
        std::vector<char16_t> buffer(1024);
        for (;;) {
            va_list attempt;
            va_copy(attempt, args);
            const FormatResult r = VFormatW(buffer.data(), buffer.size(), format, attempt);
            va_end(attempt);
            if (!r.truncated || buffer.size() >= (1u << 24)) {
                text.assign(buffer.data(), r.length);
                break;
            }
            buffer.resize(buffer.size() * 4);
        }
    }
    va_end(args);
    WriteEntry(ToUtf8(text));
}

void ClearErrorLog() {
    g_lastWarning.clear();
    if (FILE* file = OpenLog("wb")) std::fclose(file);
}

int ReportError(int level, const char* sourceFile, int line, const char16_t* format, ...) {
    char16_t message[kReportChars] = {};
    va_list args;
    va_start(args, format);
    VFormatW(message, kReportChars, format ? format : u"", args);
    va_end(args);

    char16_t file[kHeaderChars];
    WStrCopy(file, kHeaderChars, FromUtf8(sourceFile ? sourceFile : "").c_str());

    const bool critical = level == REPORT_CRITICAL;
    if (!critical) {
        g_lastWarning = message;
        while (!g_lastWarning.empty() && (g_lastWarning.back() == u'\n' || g_lastWarning.back() == u' '))
            g_lastWarning.pop_back();
    }
    char16_t header[kHeaderChars];
    FormatW(header, kHeaderChars, critical ? u"\nCRITICAL ERROR in %s line %d\n" : u"\nWARNING in %s line %d\n",
            file, line);
    WStrAppend(message, kReportChars, header);
    // "%s", so per-cent signs in the message are not read as a format a second time.
    LogMessageW(u"%s", message);
    if (critical) {
        if (!g_lastWarning.empty()) {
            WStrAppend(message, kReportChars, u"\nThe log says before it:\n");
            WStrAppend(message, kReportChars, g_lastWarning.c_str());
            WStrAppend(message, kReportChars, u"\n");
            g_lastWarning.clear();
        }
        WStrAppend(message, kReportChars, u"\nThe Application will now exit!\n");
        // Posted first: a request to end the game while the box is up ends it with this value.
        plat::PostQuit(-2);
        plat::ShowMessageBox(u"Critical Error!", message, plat::MsgButtons::Ok, plat::MsgIcon::Error);
    }
    return 0;
}
