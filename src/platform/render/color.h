#pragma once

#include <glm/vec4.hpp>

namespace sky {

// A colour: red, green, blue and alpha, each 0 to 1, as four 32-bit floats.
using Color = glm::vec4;

}  // namespace sky
