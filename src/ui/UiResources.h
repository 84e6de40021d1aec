#pragma once

namespace paramorph {

// Registers the pictures compiled into the program (safe to call more than once). The
// library is static, so its resources are registered explicitly rather than by a static
// initialiser the linker might drop.
void InitUiResources();

}  // namespace paramorph
