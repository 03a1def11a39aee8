// The too-long notice.
#include "app/design/editor/LimitNotice.hpp"

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/ImageView.hpp"

namespace brenvale {

void LimitNotice::show() {
  // Cancels a countdown still running. Without this, a second refusal 2 seconds after the first
  // would be hidden 1 second later instead of 3.
  stop_all_tasks();
  set_shown(true);
  start_task(hide_later());
}

FrameTask LimitNotice::hide_later() {
  co_await Seconds{kShownSeconds};
  set_shown(false);
}

void LimitNotice::set_shown(bool shown) {
  if (message) message->set_active(shown);
  if (face) face->set_border(2, shown ? Color{0.95f, 0.22f, 0.2f, 1} : quiet_border);
}

}  // namespace brenvale
