// Generator stub until this kind of content is written.
#include "Generators.h"

namespace datakit {
bool WriteSprites(const fs::path&) { return true; }
}
