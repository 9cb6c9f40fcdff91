// The error log in the per-user folder and the one reporting function every subsystem uses.
#pragma once
#include <cstddef>

constexpr int REPORT_WARNING = -1;
constexpr int REPORT_CRITICAL = -2;

// Fills buffer with the program's folder, keeping the trailing backslash; empty when it does not
// fit (or is unknown).
void GetExeFolder(char16_t* buffer, size_t capacity);
void LogMessageA(const char* format, ...);
void LogMessageW(const char16_t* format, ...);
void ClearErrorLog();
// Appends the message and a "WARNING in" / "CRITICAL ERROR in" line to the log; a critical
// report also shows a message box and posts the quit message with -2. Returns 0.
int ReportError(int level, const char* sourceFile, int line, const char16_t* format, ...);
