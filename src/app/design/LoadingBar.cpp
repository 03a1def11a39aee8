// Following the load's progress.
#include "app/design/LoadingBar.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "screens/LoadScenemANAGER.hpp"

namespace brenvale {

void LoadingBar::on_update() {
  if (!load) return;
  // Progress outside 0 to 1 is cut off here, so the fill never runs past the track. On a 280-wide
  // track, 0.5 gives a fill of 140 and the text "50%".
  const float shown = std::clamp(load->progress(), 0.0f, 1.0f);
  if (fill) fill->rect().set_size_delta({track_width * shown, track_height});
  if (status)
    status->set_text("LOADING " + std::to_string(static_cast<int>(std::lround(shown * 100))) + "%");
}

}  // namespace brenvale
