// The handler of every interface control's report (declared for the layers in base/GuiEventSink.h)
// and the one switch it calls that tests replace.
#pragma once
#include "platform/Result.h"
#include "base/GuiEventSink.h"

// The full-screen switch the check box calls; DXUTToggleFullScreen unless a test listens.
extern HRESULT (*g_toggleFullScreen)();
