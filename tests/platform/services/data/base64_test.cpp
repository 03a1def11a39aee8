// Base64 against RFC 4648's test vectors, and what it refuses.
#include "platform/services/data/Base64.hpp"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

// The span only borrows the string's storage; a temporary made from a literal lives until the end
// of the full expression that calls encode, which is long enough here.
std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
  // Lengths 0 to 6 run twice through the padding cycle: two signs, one sign, none.
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(Base64::encode(bytes(plain)), coded);
    auto back = Base64::decode(coded);
    ASSERT_TRUE(back) << coded;
    EXPECT_EQ(std::string(back->begin(), back->end()), plain);
  }
}

TEST(Base64, RefusesWhatIsNotBase64Throughout) {
  // "Zh==" has the right shape, but h is 33, binary 100001, whose low four bits are left over and
  // must be zero, as in "Zg==".
  for (const char* bad :
       {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm9 ", "Zh==", "Zm9=Zm9v", "@@@@", "Zm-v"})
    EXPECT_FALSE(Base64::decode(bad)) << bad;
}

}  // namespace
}  // namespace brenvale
