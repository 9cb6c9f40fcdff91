// Generator stub until this kind of content is written.
#include "Generators.h"

namespace datakit {
bool WriteFonts(const fs::path&) { return true; }
}
