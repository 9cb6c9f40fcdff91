// Program entry, start-up initialisation, device events and shut-down.
#pragma once
#include "platform/GfxDevice.h"
#include "platform/Result.h"

int WinMain();
HRESULT InitApp();
void InitSound();
void CleanupApp();
HRESULT OnCreateDevice(plat::Device* device);
HRESULT OnResetDevice(plat::Device* device);
void OnLostDevice();
void OnDestroyDevice();
