// A sprite collection: the .bsx with its pictures, then every step of every animation measured
// and drawn into a headless batch.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/HeadlessDrawing.h"
#include "media/SpriteCollection.h"

int fuzz::Fuzz_sprites(const uint8_t* data, size_t size) {
    static const bool pictures = [] {
        // The picture names of the kit's collections in the corpus.
        for (const char* name : {"sample.png", "back1_ho.png", "interface_mg.png", "interface_mg_mask.png"})
            WritePicture(name, 16, 16);
        return true;
    }();
    (void)pictures;
    HeadlessDrawing drawing;
    const std::u16string path = WriteInput("sample.bsx", data, size);
    SpriteCollection sprites;
    if (SUCCEEDED(sprites.loadSpriteXML(path.c_str()))) {
        sprites.OnCreateDevice(drawing.Device());
        DrawEveryStep(sprites);
    }
    sprites.Release();
    return 0;
}
