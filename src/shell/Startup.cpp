// Program entry, start-up initialisation, device events and shut-down.
#include "shell/Startup.h"

int WinMain() { return 0; }
HRESULT InitApp() { return S_OK; }
void InitSound() {}
void CleanupApp() {}
HRESULT OnCreateDevice(plat::Device*) { return S_OK; }
HRESULT OnResetDevice(plat::Device*) { return S_OK; }
void OnLostDevice() {}
void OnDestroyDevice() {}
