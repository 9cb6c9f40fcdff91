// Generator stub until this kind of content is written.
#include "Generators.h"

namespace datakit {
bool WriteSounds(const fs::path&) { return true; }
}
