// Splashes\splashes.xml: the list read as start-up reads it, then its timeline run for a while
// with the durations it gives.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/HeadlessDrawing.h"
#include "screens/Back.h"

namespace {
void IgnoreState(int, int, int) {}
} // namespace

int fuzz::Fuzz_splashes(const uint8_t* data, size_t size) {
    static const bool pictures = [] {
        WritePicture("Splashes/splash1.png", 8, 8);
        WritePicture("Splashes/splash2.jpg", 8, 8);
        return true;
    }();
    (void)pictures;
    HeadlessDrawing drawing;
    WriteInput("Splashes/splashes.xml", data, size);
    CBack back;
    back.m_setGameState = &IgnoreState;
    back.m_pDevice = drawing.Device();
    if (SUCCEEDED(back.ChangeState(BACK_SPLASHES, 0, 0))) {
        for (int frame = 0; frame < 100 && back.m_state == BACK_SPLASHES; ++frame) {
            back.OnFrameMove(0.1f, 0.1f * static_cast<float>(frame));
            back.RenderCurrentState();
            drawing.Discard();
        }
    }
    back.Release();
    return 0;
}
