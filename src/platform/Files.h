// File access for the whole game. Paths arrive in the game's own form (UTF-16, backslashes, as
// the data and user-folder paths are built); this is the one place where they become native.
#pragma once
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "platform/Result.h"

namespace plat {

// A folder the system names (the program's folder, the XDG data folder) is kept as its own bytes:
// they may hold bytes that are not UTF-8, or a backslash, which the game's form cannot carry.
// Returns the folder's stand-in in the game's form (UTF-16, '\' separators, trailing '\'; a byte
// that is not UTF-8 shows as U+FFFD); empty for a relative folder.
std::u16string AdoptSystemFolder(const std::string& nativeFolder);

// The native form of a game path: when it starts with an adopted folder's stand-in, that part is
// the folder's own bytes; the rest, which the game built, becomes UTF-8 with '\' mapped to '/'.
std::string NativePath(const char16_t* gamePath);
std::string NativePath(const std::u16string& gamePath);
// The game's form of a native path the game may build on: UTF-16 with '/' mapped to '\'. A folder
// the system names goes through AdoptSystemFolder instead, which keeps bytes this cannot carry.
std::u16string GamePath(const std::string& nativePath);

// fopen with the game's path; mode as for fopen ("rb", "wb", "ab", ...). Null on failure. A mode
// that writes never follows a symlink at the path: it fails instead.
FILE* OpenFile(const char16_t* gamePath, const char* mode);

// Reads a whole file. S_OK, E_NOTFOUND when it cannot be opened, E_INVALIDDATA on a read
// error, E_FILETOOLARGE when it is larger than maxBytes (nothing is kept on a failure).
HRESULT ReadWholeFile(const char16_t* gamePath, std::vector<uint8_t>& bytes, size_t maxBytes = SIZE_MAX);

bool FileExists(const char16_t* gamePath);
bool FolderExists(const char16_t* gamePath);
bool CreateFolder(const char16_t* gamePath);            // true also when it already exists
bool CreateFolderLevels(const char16_t* gamePath);      // every missing level of the path too
bool RemoveFile(const char16_t* gamePath);
bool RenameFile(const char16_t* from, const char16_t* to); // replaces an existing target
// Keeps a file that could not be used aside: renames it to "<path>.damaged", or, when that name
// is taken, to "<path>.damaged2", "<path>.damaged3" ... never replacing a file. The new path in
// *aside; false when the file could not be renamed.
bool MoveFileAside(const char16_t* gamePath, std::u16string* aside);
// The names (not paths) of the plain files in a folder whose names end with suffix; names that
// are not UTF-8 are left out. Empty when the folder cannot be read.
std::vector<std::u16string> ListFolderFiles(const char16_t* gameFolder, std::u16string_view suffix);

// Writes a whole file so that a failure at any point leaves the previous file untouched:
// the bytes go to a temporary file in the same folder, which is then renamed over the target.
bool WriteFileAtomically(const char16_t* gamePath, const void* data, size_t size);

// Removes the temporaries that WriteFileAtomically leaves when the program dies before its rename
// ("settings.dat.tmpA1b2C3"). Only for the one running game: another one could be writing.
// Returns how many were removed.
int RemoveStaleTemporaries(const char16_t* gameFolder);

// True when a name taken from a player or a file can be used as one file name inside a folder:
// not empty, no separators ('/' or '\'), not "." or "..", no control characters, no ':'.
bool IsSafeFileName(const char16_t* name);

// The full path of the running program in the game's form: UTF-16 with '\' separators
// (so the game can cut it after the last backslash).
std::u16string ExecutablePath();
// The program's folder as an adopted system folder (trailing backslash); empty when unknown.
std::u16string ExecutableFolder();
// Where an installed game keeps its data: "<prefix>/share/tolvaren/" for a program installed as
// "<prefix>/bin/tolvaren", as an adopted system folder; empty when the program's path is unknown.
std::u16string InstalledDataFolder();
// The per-user data base folder ($XDG_DATA_HOME or ~/.local/share), without a trailing
// separator; empty when it cannot be had.
std::u16string UserDataBase();

} // namespace plat
