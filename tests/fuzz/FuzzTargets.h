// Every fuzz target, one line each: the name is the target's file under targets/, its corpus
// folder under corpus/ and its libFuzzer program fuzz_<name>. A new loader of outside data gets
// one line here, one file targets/<name>.cpp and one seed folder.
#pragma once
#include <cstddef>
#include <cstdint>

#define TOLVAREN_FUZZ_TARGETS(X)                                                                \
    X(strings)       /* strings.xml */                                                         \
    X(sprites)       /* a sprite collection, .bsx */                                           \
    X(fonts)         /* a font's .bsx with its FontData */                                     \
    X(particles)     /* the particle collection and the presets drawn from it */               \
    X(soundlist)     /* Sounds\sounds.xml over a small library */                              \
    X(soundlibrary)  /* Sounds\sounds.vpk under the kit's list */                              \
    X(ogg)           /* one Ogg Vorbis sound */                                                \
    X(splashes)      /* Splashes\splashes.xml and the splash timeline */                       \
    X(users)         /* users.dat */                                                           \
    X(progress)      /* a player's progress file, <name>.sav */                                \
    X(settings)      /* settings.dat */                                                        \
    X(highscores)    /* hs.dat and the table built from it */                                  \
    X(png)           /* a PNG picture into a texture */                                        \
    X(jpeg)          /* a JPEG picture into a texture */                                       \
    X(interfaces)    /* Data\interfaces\interfaces.xml over the kit's collection and fonts */  \
    X(levels)        /* a level file, .grd, loaded into the board and played a little */      \
    X(meshes)        /* a book mesh read into its buffers and drawn */

namespace fuzz {
#define TOLVAREN_DECLARE_FUZZ_TARGET(name) int Fuzz_##name(const uint8_t* data, size_t size);
TOLVAREN_FUZZ_TARGETS(TOLVAREN_DECLARE_FUZZ_TARGET)
#undef TOLVAREN_DECLARE_FUZZ_TARGET
} // namespace fuzz
