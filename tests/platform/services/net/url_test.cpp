// Picture addresses of remote documents: references resolved against the document's address,
// absolute ones kept byte for byte, and what cannot be resolved.
#include "platform/services/net/Url.hpp"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

TEST(Url, ResolvesReferencesAgainstTheDocumentsAddress) {
  const std::string base = "http://127.0.0.1:8123/docs/promotions.json?v=3";
  struct Case {
    const char* reference;
    const char* expected;
  };
  const Case cases[] = {
      {"/promo/promo1.png", "http://127.0.0.1:8123/promo/promo1.png"},
      {"promo1.png", "http://127.0.0.1:8123/docs/promo1.png"},
      {"../promo/promo1.png", "http://127.0.0.1:8123/promo/promo1.png"},
      {"./a/b.png", "http://127.0.0.1:8123/docs/a/b.png"},
      {"//cdn.example/p.png", "http://cdn.example/p.png"},
      {"/p.png?size=2", "http://127.0.0.1:8123/p.png?size=2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Url::resolve(base, c.reference), c.expected) << c.reference;
}

TEST(Url, AnAbsoluteAddressStandsAsItIs) {
  for (const char* absolute : {"https://cdn.example/promo/a.png", "HTTP://Example.COM",
                               "http://host:1/a%20b.png#top", "ftp://files.example/p.png"})
    EXPECT_EQ(Url::resolve("http://127.0.0.1:9/promotions.json", absolute), absolute);
}

TEST(Url, NothingWithoutAnAbsoluteBase) {
  for (const char* base : {"", "promotions.json", "/promotions.json"})
    EXPECT_EQ(Url::resolve(base, "/promo/a.png"), std::nullopt) << base;
}

TEST(Url, TellsAddressesWithASchemeFromPaths) {
  EXPECT_TRUE(Url::has_scheme("http://x"));
  EXPECT_TRUE(Url::has_scheme("mailto:a@b"));
  EXPECT_TRUE(Url::has_scheme("svn+ssh://x"));
  EXPECT_FALSE(Url::has_scheme("/promo/a.png"));
  EXPECT_FALSE(Url::has_scheme("promo/a:b.png"));
  EXPECT_FALSE(Url::has_scheme("1http://x"));
  EXPECT_FALSE(Url::has_scheme(""));
  EXPECT_FALSE(Url::has_scheme("a b:c"));
}

TEST(Url, EncodesAPathSoEveryServerFindsTheSameFile) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  const Case cases[] = {
      {"Fire", "Fire"},
      {"Packs/Wolf-2_v.1~x", "Packs/Wolf-2_v.1~x"},
      {"Dark Fire", "Dark%20Fire"},
      {"Ñandú", "%C3%91and%C3%BA"},
      {"狼", "%E7%8B%BC"},
      {"50%?#x", "50%25%3F%23x"},
      {"a+b&c=d;e:f@g!h'i(j)k*l,m$n", "a%2Bb%26c%3Dd%3Be%3Af%40g%21h%27i%28j%29k%2Al%2Cm%24n"},
      {"back\\slash\"quote<>", "back%5Cslash%22quote%3C%3E"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Url::encode_path(c.text), c.encoded) << c.text;
}

}  // namespace
}  // namespace brenvale
