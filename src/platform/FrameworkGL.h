// Video start-up and context settings shared by the framework's window and the graphics check,
// so both ask SDL for the same kind of OpenGL context.
#pragma once

namespace plat::detail {

// Starts SDL video and loads the GL library once; both stay until the process ends. Unloading
// and reloading the GL driver with every window leaks inside the driver and gains nothing.
// False (with the reason on stderr) when video cannot start.
bool StartVideo();

// OpenGL 3.3 core, double buffered; call before creating a window that will hold the context.
void SetContextAttributes();

} // namespace plat::detail
