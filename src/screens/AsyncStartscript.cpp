// The warm-up task and the interstitial action.
#include "screens/AsyncStartscript.hpp"

#include "ads/AdsManager.hpp"
#include "platform/core/Json.hpp"
#include "platform/engine/scene/Node.hpp"
#include "workspace/DumpFields.hpp"

namespace brenvale {

void AsyncStartscript::on_create() {
  start_task(load());
}

FrameTask AsyncStartscript::load() {
  // The loop holds iterators into pool across the frames it waits, so pool must not change size
  // until the task ends.
  for (const Handle<Node>& node : pool) {
    if (node) node->set_active(true);
    co_await EndOfFrame{};
  }
  if (AdsManager::instance) AdsManager::instance->showbanner();
  // Reached without an advertising controller too: it tells that pool is through, not that a
  // banner showed.
  warmed_up_ = true;
}

void AsyncStartscript::showintercetial() {
  if (AdsManager::instance) AdsManager::instance->GameOver();
}

void AsyncStartscript::dump(nlohmann::json& out) const {
  DumpFields(out).field("pool", pool).field("warmed_up", warmed_up_);
}

}  // namespace brenvale
