// The English texts the kit writes into strings.xml, in position order.
#pragma once
#include <span>

namespace datakit {

std::span<const char16_t* const> KitStringTexts();

}
