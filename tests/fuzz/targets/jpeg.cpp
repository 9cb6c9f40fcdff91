// A JPEG picture into a texture, both ways the game loads pictures.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/PictureLoad.h"

int fuzz::Fuzz_jpeg(const uint8_t* data, size_t size) {
    LoadPicture(WriteInput("picture.jpg", data, size));
    return 0;
}
