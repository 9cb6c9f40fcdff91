// The game window's icon, from a picture file of the game's data.
#pragma once
#include "platform/Result.h"

namespace plat {

// Sets the icon of the game window from a PNG or JPEG picture (the game's path form). E_FAIL
// without a window, the file's failure when it cannot be read or decoded; the window keeps the
// window system's default icon then.
HRESULT SetWindowIcon(const char16_t* picturePath);

} // namespace plat
