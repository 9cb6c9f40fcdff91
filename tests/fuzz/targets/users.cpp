// users.dat: the list of players with the scores from their progress files and the menu texts
// that name them. (Writing it back is left out: each write waits for the disk.)
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "base/Profiles.h"

int fuzz::Fuzz_users(const uint8_t* data, size_t size) {
    LoadPlainStrings();
    WriteInput("users.dat", data, size);
    LoadUsers();
    UpdateUserStrings();
    ClearUsers();
    return 0;
}
