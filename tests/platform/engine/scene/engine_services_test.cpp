// Services handed to the engine and their pollers: a replaced service is never called again
// once it is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene/Engine.hpp"

namespace brenvale {
namespace {

using Trace = std::vector<std::string>;

// The interface a service is also provided as (as the advert network is the advert SDK).
class Sdk {
 public:
  virtual ~Sdk() = default;
};

// A service that notes its polls and its end in a trace the test owns, so a call after the
// end shows without reading the gone object.
class Probe : public Sdk {
 public:
  Probe(Trace& trace, std::string name) : trace_(trace), name_(std::move(name)) {}
  ~Probe() override { trace_.push_back(name_ + " gone"); }
  void poll() { trace_.push_back(name_ + " polled"); }

 private:
  Trace& trace_;
  std::string name_;
};

// Polls through the service handed in; notes when called for a service that has ended.
void add_probe_poller(Engine& engine, const std::shared_ptr<Probe>& probe, Trace& trace,
                      const std::string& name) {
  engine.add_poller<Probe>(probe, [&trace, name](Probe& p) {
    for (const std::string& line : trace)
      if (line == name + " gone") {
        trace.push_back(name + " called after its end");
        return;
      }
    p.poll();
  });
}

TEST(EngineServices, ReplacedServiceIsNeverPolledOnceGone) {
  Trace trace;
  Engine engine;
  auto first = std::make_shared<Probe>(trace, "first");
  engine.provide(first);
  add_probe_poller(engine, first, trace, "first");
  first.reset();
  engine.frame();
  auto second = std::make_shared<Probe>(trace, "second");
  engine.provide(second);  // the engine held the only reference to the first
  add_probe_poller(engine, second, trace, "second");
  second.reset();
  engine.frame();
  engine.frame();
  EXPECT_EQ(trace, (Trace{"first polled", "first gone", "second polled", "second polled"}));
  EXPECT_NE(engine.service<Probe>(), nullptr);
}

TEST(EngineServices, ServiceStillHeldElsewhereIsStillPolled) {
  // An advert network provided as two types stays in use while either holds it.
  Trace trace;
  Engine engine;
  auto shared = std::make_shared<Probe>(trace, "shared");
  engine.provide(shared);
  engine.provide<Sdk>(shared);
  add_probe_poller(engine, shared, trace, "shared");
  engine.provide(std::shared_ptr<Probe>());  // replaced under one type only
  shared.reset();
  engine.frame();
  EXPECT_EQ(trace, (Trace{"shared polled"}));
}

// Work under way, as a host's settle asks for it: each service's count, then what is posted
// for the next frame; a service that is gone is not asked.
TEST(EngineServices, PendingWorkCountsLiveServicesThenPostedUiWork) {
  Trace trace;
  Engine engine;
  auto probe = std::make_shared<Probe>(trace, "probe");
  std::size_t writing = 2;
  engine.add_pending<Probe>(probe, "saves", [&writing](const Probe&) { return writing; });
  auto gone = std::make_shared<Probe>(trace, "gone");
  engine.add_pending<Probe>(gone, "captures", [](const Probe&) { return std::size_t{1}; });
  gone.reset();
  engine.ui_queue().post([] {});
  auto work = engine.pending_work();
  ASSERT_EQ(work.size(), 2u);
  EXPECT_EQ(work[0].what, "saves");
  EXPECT_EQ(work[0].count, 2u);
  EXPECT_EQ(work[1].what, "posted UI work");
  EXPECT_EQ(work[1].count, 1u);
  writing = 0;
  engine.frame();  // runs what was posted
  EXPECT_TRUE(engine.pending_work().empty());
}

}  // namespace
}  // namespace brenvale
