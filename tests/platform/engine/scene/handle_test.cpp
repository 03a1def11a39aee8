// A handle that reads empty is checked before use; dereferencing it anyway is a programmer
// error that builds with assertions stop at once, naming it, instead of a crash far away.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/scene/Object.hpp"

namespace brenvale {
namespace {

TEST(HandleDeathTest, DereferencingAnEmptyHandleFailsLoudly) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off in this build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Handle<Node> never;
  EXPECT_DEATH((void)never->name(), "empty Handle dereferenced");
  auto node = std::make_unique<Node>("Gone");
  Handle<Node> gone = node.get();
  EXPECT_EQ(&*gone, node.get());
  node.reset();
  // Hidden from clang-tidy's analyzer: it cannot see the handle read empty once its node is
  // freed, and so takes the dereference that this death test stops for a use after free.
#ifndef __clang_analyzer__
  EXPECT_DEATH((void)(*gone).name(), "empty Handle dereferenced");
#endif
#endif
}

}  // namespace
}  // namespace brenvale
