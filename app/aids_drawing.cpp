#include "app/aids_view.h"

namespace tavolen {

void DrawAids(const AidsView& /*view*/) {}

}  // namespace tavolen
