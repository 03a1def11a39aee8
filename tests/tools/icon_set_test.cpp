// The icon set comes from outside the tree: only plain paths of a well-formed set are drawn.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/TempDir.hpp"
#include "tools/IconSet.hpp"

namespace brenvale {
namespace {

// Valid information with an author and a licence title, the two values AMissingIconIsNamed expects
// back.
constexpr const char* kInfo =
    R"({"author":{"name":"GameIcons","url":"https://example.org"},"license":{"title":"CC BY 3.0"}})";

// An icon set of one icon "a" whose body is given, in a folder of its own.
struct OneIcon {
  // The files go away with this object, so it must outlive the load.
  TempDir dir;
  explicit OneIcon(const std::string& body, const std::string& info = kInfo, int width = 512,
                   int height = 512) {
    // Lists of pairs that start with a string become JSON objects. Dumping escapes the quotes in
    // body, so any markup still gives valid JSON.
    nlohmann::json icons = {{"prefix", "game-icons"},
                            {"width", width},
                            {"height", height},
                            {"icons", {{"a", {{"body", body}}}}}};
    TempDir::write_text(dir / "icons.json", icons.dump());
    // Written as given, so a case can pass text that is not JSON.
    TempDir::write_text(dir / "info.json", info);
  }
};

struct Body {
  const char* what;
  const char* body;
  // Whether the body should be accepted: text returned and no error.
  bool drawn;
};

// GoogleTest finds this by the argument's namespace and names a failing case by its label.
void PrintTo(const Body& b, std::ostream* out) {
  *out << b.what;
}

class IconSetBody : public ::testing::TestWithParam<Body> {};

TEST_P(IconSetBody, OnlyPlainPathsAreDrawn) {
  OneIcon set(GetParam().body);
  tools::IconSet icons;
  // Loading must succeed even for the bad bodies, since refusal is expected from body() and not
  // from load().
  ASSERT_EQ(icons.load(set.dir.path()), "");
  std::string error;
  const std::string body = icons.body("a", error);
  // Both results are checked, so a refused body must give an error and also return no text.
  EXPECT_EQ(error.empty(), GetParam().drawn) << error;
  EXPECT_EQ(body.empty(), !GetParam().drawn);
}

// The mixed case shows that a good first path does not carry what follows it. The link case needs
// the longer raw string delimiter because its text contains a parenthesis followed by a quote.
INSTANTIATE_TEST_SUITE_P(
    Bodies, IconSetBody,
    ::testing::Values(
        Body{"one path", R"(<path fill="currentColor" d="M0 0h512v512z"/>)", true},
        Body{"two paths", R"(<path d="M0 0h1z"/><path d="M2 2h1z"/>)", true},
        Body{"empty", "", false},
        Body{"a picture from elsewhere", R"(<image href="file:///etc/passwd"/>)", false},
        Body{"a path then a use", R"(<path d="M0 0h1z"/><use href="#a"/>)", false},
        Body{"a path filled from a link", R"x(<path fill="url(https://x/y#g)" d="M0 0h1z"/>)x",
             false},
        Body{"an entity", R"(<path d="&big;"/>)", false},
        Body{"an unclosed path", R"(<path d="M0 0h1z">)", false},
        Body{"a script inside a path", R"(<path d="M0 0"<script>x</script>/>)", false}));

// The set holds only "a", so the lookup fails while the set's own details stay readable.
TEST(IconSet, AMissingIconIsNamed) {
  OneIcon set(R"(<path d="M0 0h1z"/>)");
  tools::IconSet icons;
  ASSERT_EQ(icons.load(set.dir.path()), "");
  std::string error;
  EXPECT_EQ(icons.body("wolf-head", error), "");
  EXPECT_EQ(error, "the icon set has no icon \"wolf-head\"");
  EXPECT_EQ(icons.author(), "GameIcons");
  EXPECT_EQ(icons.licence(), "CC BY 3.0");
  EXPECT_EQ(icons.size(), 512);
}

struct BadSet {
  const char* what;
  std::string info;
  int width;
  int height;
  // A part of the expected message, which may stand anywhere in it.
  const char* error;
};

void PrintTo(const BadSet& b, std::ostream* out) {
  *out << b.what;
}

class IconSetRefused : public ::testing::TestWithParam<BadSet> {};

TEST_P(IconSetRefused, SaysWhy) {
  OneIcon set(R"(<path d="M0 0h1z"/>)", GetParam().info, GetParam().width, GetParam().height);
  tools::IconSet icons;
  // A set that loads returns empty text, in which no expected part is found, so wrongly accepting
  // one fails the test.
  EXPECT_NE(icons.load(set.dir.path()).find(GetParam().error), std::string::npos);
}

// The 0 by 0 case has equal sides, so comparing width with height alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    Sets, IconSetRefused,
    ::testing::Values(BadSet{"no author", R"({"license":{"title":"CC BY 3.0"}})", 512, 512,
                             "no author or licence"},
                      BadSet{"info not JSON", "{", 512, 512, "info.json: not JSON"},
                      BadSet{"not a square", kInfo, 512, 256, "not a square"},
                      BadSet{"no size", kInfo, 0, 0, "not a square"}));

TEST(IconSet, AFolderWithoutTheSetPointsAtTheFetch) {
  TempDir empty;
  tools::IconSet icons;
  EXPECT_NE(icons.load(empty.path()).find("run tools/fetch-game-icons"), std::string::npos);
}

}  // namespace
}  // namespace brenvale
