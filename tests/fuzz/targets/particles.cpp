// The particle collection: loaded as the game loads it, then every preset emitted from it and
// the pool run for a second and drawn.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/HeadlessDrawing.h"
#include "media/ParticleManager.h"

int fuzz::Fuzz_particles(const uint8_t* data, size_t size) {
    static const bool pictures = [] {
        WritePicture("particles0.png", 16, 16);
        WritePicture("particles1.png", 16, 16);
        return true;
    }();
    (void)pictures;
    HeadlessDrawing drawing;
    const std::u16string path = WriteInput("particles.bsx", data, size);
    if (SUCCEEDED(g_particleManager.LoadXML(path.c_str()))) {
        g_particleManager.OnCreateDevice(drawing.Device());
        g_particleManager.EmitBurst(100, 100, 0xFFFFFFFFu, 1);
        g_particleManager.EmitSizedBurst(100, 100, 2.0f, 0xFFFFFFFFu, 1);
        g_particleManager.EmitFlash(100, 100, 0xFFFFFFFFu, 1.0f, 1);
        g_particleManager.EmitRing(100, 100, 0xFFFFFFFFu, 50.0f, 8, 1);
        g_particleManager.EmitExplosion(100, 100, 1.0f, 1);
        g_particleManager.EmitPuff(100, 100, 1);
        g_particleManager.EmitSplinters(100, 100, 1);
        g_particleManager.EmitColourBurst(100, 100, 1);
        g_particleManager.EmitSwirl(100, 100, 0xFFFFFFFFu, 1);
        for (int frame = 0; frame < 20; ++frame) {
            g_particleManager.Update(0.05f);
            g_particleManager.RenderParticles(1, false);
        }
        drawing.Discard();
        // The headless device goes with this input; a later target must not draw on it.
        g_particleManager.OnDestroyDevice();
    }
    g_particleManager.Release();
    return 0;
}
