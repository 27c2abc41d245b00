// The characters the game draws, beyond printable ASCII: every text it shows, in one place.
#pragma once

namespace tavolen::platform::core {

// Result: the zero-terminated list of UTF-8 texts whose characters the glyph atlas holds.
const char* const* AtlasTexts();

}  // namespace tavolen::platform::core
