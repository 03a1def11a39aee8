// Which catalog names may stand: a name is a folder below "/quenmar/" and a preferences key.
#include "catalog/CatalogName.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvale {
namespace {

// A table pairs each candidate name with the exact refusal text expected, or null where the name
// may stand, and one parameterised test puts every row to CatalogName::refusal beside one name
// already taken. A separate test pins how CatalogName::quoted escapes a name, and failing rows are
// printed through that same function.
struct NameCase {
  std::string name;
  const char* refusal;  // nullptr: the name stands
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase.
void PrintTo(const NameCase& c, std::ostream* out) {
  *out << CatalogName::quoted(c.name);
}

class CatalogNameRefusal : public ::testing::TestWithParam<NameCase> {};

TEST_P(CatalogNameRefusal, SaysWhyOrLetsTheNameStand) {
  const std::vector<std::string> taken = {"Layout3 (Node)gold (Sprite)"};
  std::optional<std::string> why = CatalogName::refusal(GetParam().name, taken);
  if (GetParam().refusal) {
    // An empty optional never equals a string, so a name wrongly let through fails here too.
    EXPECT_EQ(why, GetParam().refusal);
  } else {
    EXPECT_EQ(why, std::nullopt);
  }
}

constexpr const char* kOut = "its name leads out of the asset folder";
constexpr const char* kControl = "its name holds a control character";
constexpr const char* kKey = "its name is a preference key the app keeps";

// "Ñ" is the bytes C3 91 in UTF-8, and 91 alone would look like a control character, so the check
// must go by code point. The length 5 keeps the NUL inside "Fi\0re".
INSTANTIATE_TEST_SUITE_P(
    Names, CatalogNameRefusal,
    ::testing::Values(
        NameCase{"Fire", nullptr}, NameCase{"Dark Fire", nullptr}, NameCase{"Ñandú ✓", nullptr},
        NameCase{"Packs/Fire", nullptr}, NameCase{"a..b", nullptr}, NameCase{"...", nullptr},
        NameCase{"Fire/..x", nullptr}, NameCase{"Path", nullptr}, NameCase{"rates", nullptr},
        NameCase{"%2e%2e", nullptr}, NameCase{"", "its name is empty"}, NameCase{"..", kOut},
        NameCase{"../x", kOut}, NameCase{"Fire/..", kOut}, NameCase{"a/../../b", kOut},
        NameCase{"/Fire", kOut}, NameCase{"Fire\\x", kOut}, NameCase{"\\", kOut},
        NameCase{"Fire\t", kControl}, NameCase{std::string("Fi\0re", 5), kControl},
        NameCase{"Fire\x7f", kControl}, NameCase{"Fire\u0085", kControl},
        NameCase{"Fire\u009f", kControl}, NameCase{"path", kKey}, NameCase{"rate", kKey},
        NameCase{"Layout3 (Node)gold (Sprite)", kKey}));

TEST(CatalogName, QuotesANameOnOneLine) {
  EXPECT_EQ(CatalogName::quoted("Fire"), R"("Fire")");
  EXPECT_EQ(CatalogName::quoted("Ñandú \"x\""), R"("Ñandú \"x\"")");
  EXPECT_EQ(CatalogName::quoted("a\nb\r\x7f\u0085\u00a0"), "\"a\\nb\\r\\u007f\\u0085\u00a0\"");
}

}  // namespace
}  // namespace brenvale
