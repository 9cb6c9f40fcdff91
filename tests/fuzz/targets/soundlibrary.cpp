// Sounds\sounds.vpk: the library read through a list that names its entries (and one it lacks),
// each found entry copied out and decoded as the game does.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/SoundFiles.h"

int fuzz::Fuzz_soundlibrary(const uint8_t* data, size_t size) {
    static const std::u16string list = WriteInput(
        "Data/Sounds/sounds.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Sounds Version=\"1\">\n"
        "  <Sound path=\"sfx_unused.ogg\" ID=\"SND_UNUSED\" group=\"sounds\" buffers=\"2\" maxVolume=\"1\"/>\n"
        "  <Sound path=\"sfx_click.ogg\" ID=\"SND_CLICK\" group=\"sounds\" buffers=\"4\" maxVolume=\"0.8\"/>\n"
        "  <Sound path=\"music_menu.ogg\" ID=\"SND_MUSIC_MENU\" group=\"music\" buffers=\"1\" maxVolume=\"1\"/>\n"
        "</Sounds>\n");
    WriteInput("Data/Sounds/sounds.vpk", data, size);
    LoadSoundList(list);
    return 0;
}
