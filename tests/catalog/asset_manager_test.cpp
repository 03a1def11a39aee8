// The catalog's data model: reading catalog documents, the download addresses, the values a
// new controller starts with, and its single instance.
#include "catalog/AssetManager.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/ui/TextView.hpp"
#include "support/SampleDocuments.hpp"
#include "support/TestScreen.hpp"

namespace brenvale {
namespace {

using Catalog = AssetManager::assetscollection;

// A plain value copy of one catalog entry. The catalog holds its entries through pointers, so
// comparing its list directly would compare addresses and not what was read.
struct ExpectedEntry {
  std::string Name;
  int Number;
  bool locked;
  // Compares the three members in order. A member added later joins the comparison by itself, but
  // entries_of must then fill it too.
  friend bool operator==(const ExpectedEntry&, const ExpectedEntry&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failed comparison would show the struct's raw bytes. locked prints as 0 or 1.
void PrintTo(const ExpectedEntry& e, std::ostream* out) {
  *out << "{" << e.Name << ", " << e.Number << ", " << e.locked << "}";
}

// Keeps the catalog's order, so a comparison also checks that entries stay in document order. An
// empty catalog gives an empty list. Each pointer is followed without a null check.
std::vector<ExpectedEntry> entries_of(const Catalog& c) {
  std::vector<ExpectedEntry> out;
  for (const auto& a : c.assets) out.push_back({a->Name, a->Number, a->locked});
  return out;
}

// One document that must parse, with the entries it must give. warning comes last and has a
// default, so a case that expects none can leave it out.
struct GoodCatalog {
  const char* what;
  const char* text;
  std::vector<ExpectedEntry> entries;
  // The one field that kept its default because its value did not fit, if any.
  const char* warning = nullptr;
};

// Prints the short label in place of the whole document when a case is named in the test output.
void PrintTo(const GoodCatalog& c, std::ostream* out) {
  *out << c.what;
}

class AssetManagerCatalog : public ::testing::TestWithParam<GoodCatalog> {};

TEST_P(AssetManagerCatalog, ReadsTheEntries) {
  JsonParsed<Catalog> parsed = JsonReader::parse<Catalog>(GetParam().text);
  // Must stop the test here, because the next check reads through parsed.value, which a failed
  // parse does not fill.
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_EQ(entries_of(*parsed.value), GetParam().entries);
  std::vector<std::string> warnings;
  // The null check matters, since a std::string cannot be made from a null pointer. A case without
  // a warning leaves the list empty, so the comparison below also fails on a warning nobody
  // expected.
  if (GetParam().warning) warnings.push_back(GetParam().warning);
  EXPECT_EQ(parsed.warnings, warnings);
}

// The size of the loss depends on where the wrong type sits. A wrong field costs that field alone:
// {"Name":7,"Number":2} still gives Number 2 with an empty Name. An entry that is no object costs
// the whole list, so "Fire" before "Ice" is lost as well. A null value or a missing key keeps the
// default without a warning. Keys match in any letter case, yet warnings use the declared
// spelling, so "name" is reported as assets[0].Name. 2147483647 is the largest Number that fits;
// one more is out of range and leaves 0.
INSTANTIATE_TEST_SUITE_P(
    Documents, AssetManagerCatalog,
    ::testing::Values(
        GoodCatalog{"exact keys",
                    R"({"assets":[{"Name":"Fire","Number":8,"locked":false},
                                  {"Name":"Wolf","Number":6,"locked":true}]})",
                    {{"Fire", 8, false}, {"Wolf", 6, true}}},
        GoodCatalog{"lower-case keys",
                    R"({"assets":[{"name":"Fire","number":3,"locked":true}]})",
                    {{"Fire", 3, true}}},
        GoodCatalog{"mixed-case keys",
                    R"({"ASSETS":[{"nAmE":"Ice","NUMBER":2,"Locked":true},{"NAME":"Bolt"}]})",
                    {{"Ice", 2, true}, {"Bolt", 0, false}}},
        GoodCatalog{"missing keys",
                    R"({"assets":[{"Name":"Fire"},{"Number":4},{"locked":true},{}]})",
                    {{"Fire", 0, false}, {"", 4, false}, {"", 0, true}, {"", 0, false}}},
        GoodCatalog{"null values",
                    R"({"assets":[{"Name":null,"Number":null,"locked":null}]})",
                    {{"", 0, false}}},
        GoodCatalog{"unknown keys",
                    R"({"version":2,"assets":[{"Name":"Fire","colour":"red","Names":["x"],
                                               "extra":{"Number":9}}],"more":[1,2]})",
                    {{"Fire", 0, false}}},
        GoodCatalog{"name kept as written",
                    R"({"assets":[{"Name":"  Dark Fire/Ñandú ✓ "}]})",
                    {{"  Dark Fire/Ñandú ✓ ", 0, false}}},
        GoodCatalog{"same name twice",
                    R"({"assets":[{"Name":"Fire","Number":1},{"Name":"Fire"}]})",
                    {{"Fire", 1, false}, {"Fire", 0, false}}},
        GoodCatalog{"number limits",
                    R"({"assets":[{"Number":-2147483648},{"Number":2147483647}]})",
                    {{"", INT_MIN, false}, {"", INT_MAX, false}}},
        GoodCatalog{"empty assets", R"({"assets":[]})", {}},
        GoodCatalog{"null assets", R"({"assets":null})", {}},
        GoodCatalog{"missing assets", R"({"categories":[{"Name":"Fire"}]})", {}},
        GoodCatalog{"empty object", "{}", {}},
        GoodCatalog{"assets an object",
                    R"({"assets":{"Name":"Fire"}})",
                    {},
                    "assets: expected an array, got object; default kept"},
        GoodCatalog{"an entry not an object",
                    R"({"assets":[{"Name":"Fire"},"Ice"]})",
                    {},
                    "assets[1]: expected an object, got string; assets keeps its default"},
        GoodCatalog{"Name a number",
                    R"({"assets":[{"Name":7,"Number":2},{"Name":"Ice"}]})",
                    {{"", 2, false}, {"Ice", 0, false}},
                    "assets[0].Name: expected a string, got number; default kept"},
        GoodCatalog{"lower-case name of a wrong type",
                    R"({"assets":[{"name":["Fire"]}]})",
                    {{"", 0, false}},
                    "assets[0].Name: expected a string, got array; default kept"},
        GoodCatalog{"Number a string",
                    R"({"assets":[{"Name":"Fire","Number":"8"}]})",
                    {{"Fire", 0, false}},
                    "assets[0].Number: expected an integer, got string; default kept"},
        GoodCatalog{"Number a fraction",
                    R"({"assets":[{"Number":2.5,"locked":true}]})",
                    {{"", 0, true}},
                    "assets[0].Number: expected an integer, got number; default kept"},
        GoodCatalog{"Number beyond 32 bits",
                    R"({"assets":[{"Name":"Fire","Number":2147483648}]})",
                    {{"Fire", 0, false}},
                    "assets[0].Number: integer out of range; default kept"},
        GoodCatalog{"locked a string",
                    R"({"assets":[{"Name":"Fire","Number":3,"locked":"no"}]})",
                    {{"Fire", 3, false}},
                    "assets[0].locked: expected a boolean, got string; default kept"},
        GoodCatalog{"locked a number",
                    R"({"assets":[{"Name":"Fire"},{"locked":0}]})",
                    {{"Fire", 0, false}, {"", 0, false}},
                    "assets[1].locked: expected a boolean, got number; default kept"}));

// One document that must be refused outright. whole chooses how error is compared: true for the
// full line, false for its beginning.
struct BadCatalog {
  const char* what;
  const char* text;
  const char* error;  // the whole line, or its start where the parser words the rest
  bool whole;
};

void PrintTo(const BadCatalog& c, std::ostream* out) {
  *out << c.what;
}

// A fixture of its own, because a parameterized suite has one parameter type and these cases carry
// an error in place of entries.
class AssetManagerBadCatalog : public ::testing::TestWithParam<BadCatalog> {};

TEST_P(AssetManagerBadCatalog, FailsWithOneClearLine) {
  JsonParsed<Catalog> parsed = JsonReader::parse<Catalog>(GetParam().text);
  EXPECT_FALSE(parsed);
  // Checked for both kinds of case, as the prefix comparison below would not notice a line break
  // later in the message.
  EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  if (GetParam().whole) {
    EXPECT_EQ(parsed.error, GetParam().error);
  } else {
    // Text after "not JSON: " is worded by the JSON parser, so pinning it here would tie the test
    // to that library's phrasing.
    EXPECT_TRUE(parsed.error.starts_with(GetParam().error)) << parsed.error;
  }
}

// The first five are not valid JSON, and the last two are valid JSON with the wrong type at the
// top. "truncated after an entry" shows that nothing partial is handed out: its Fire entry is
// complete, yet the parse as a whole fails.
INSTANTIATE_TEST_SUITE_P(
    Documents, AssetManagerBadCatalog,
    ::testing::Values(BadCatalog{"not JSON", "<html>404 Not Found</html>", "not JSON: ", false},
                      BadCatalog{"empty body", "", "not JSON: ", false},
                      BadCatalog{"truncated", R"({"assets":[{"Name":"Fire","Number":8)",
                                 "not JSON: ", false},
                      BadCatalog{"truncated after an entry", R"({"assets":[{"Name":"Fire"},)",
                                 "not JSON: ", false},
                      BadCatalog{"trailing garbage", R"({"assets":[]} x)", "not JSON: ", false},
                      BadCatalog{"a list at the top", R"([{"Name":"Fire"}])",
                                 "document: expected an object, got array", true},
                      BadCatalog{"a string at the top", R"("assets")",
                                 "document: expected an object, got string", true}));

TEST(AssetManagerCatalogFile, TheSampleCatalogReads) {
  // A file that cannot be opened leaves the text empty. That fails to parse, like the "empty body"
  // case above, so a missing sample shows up at the first assertion.
  std::ifstream file(test_support::sample_server_dir() / "catalog.json");
  std::stringstream text;
  text << file.rdbuf();
  JsonParsed<Catalog> parsed = JsonReader::parse<Catalog>(text.str());
  ASSERT_TRUE(parsed) << parsed.error;
  // Guards the two reads of assets[0] below, which would be out of bounds on an empty list.
  ASSERT_FALSE(parsed.value->assets.empty());
  EXPECT_EQ(parsed.value->assets[0]->Name, "Wolves");
  EXPECT_EQ(parsed.value->assets[0]->Number, 6);
}

// One name and index with the two addresses expected for them. ssl picks the scheme through the
// controller's own switch.
struct Address {
  const char* name;
  int index;
  bool ssl;
  const char* icon;
  const char* picture;
};

void PrintTo(const Address& a, std::ostream* out) {
  *out << a.name << " " << a.index << (a.ssl ? " https" : " http");
}

class AssetManagerAddress : public ::testing::TestWithParam<Address> {};

TEST_P(AssetManagerAddress, JoinsThePiecesWithTheNameEncoded) {
  AssetManager m;
  m.asset_host = "127.0.0.1:8080";
  m.ssl = GetParam().ssl;
  AssetManager::Asset a;
  a.Name = GetParam().name;
  // The address is scheme, host, "/quenmar/", the encoded name and "/icon.png". The index plays no
  // part, so the rows for Fire over https expect the same icon address.
  EXPECT_EQ(m.icon_address(a, m.scheme()), GetParam().icon);
  // The name goes in twice, as folder and as file name, with the index straight after it: "Dark
  // Fire" and 2 give Dark%20Fire/Dark%20Fire2.png. The index is not range-checked, so 0 and
  // INT_MAX are written as they are.
  EXPECT_EQ(m.picture_address(a, GetParam().index, m.scheme()), GetParam().picture);
}

// Encoding works on the UTF-8 bytes, so Ñ becomes %C3%91. Slashes stay, which lets a name such as
// Packs/Wolf-2_v.1~x span folders, and so do - _ . and ~. A name counts as raw text even if it
// looks encoded already: the % in a%20b becomes %25, giving a%2520b. An empty name leaves two
// slashes in a row and a picture called 1.png.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AssetManagerAddress,
    ::testing::Values(
        Address{"Fire", 3, true, "https://127.0.0.1:8080/quenmar/Fire/icon.png",
                "https://127.0.0.1:8080/quenmar/Fire/Fire3.png"},
        Address{"Fire", 3, false, "http://127.0.0.1:8080/quenmar/Fire/icon.png",
                "http://127.0.0.1:8080/quenmar/Fire/Fire3.png"},
        Address{"Fire", 1, true, "https://127.0.0.1:8080/quenmar/Fire/icon.png",
                "https://127.0.0.1:8080/quenmar/Fire/Fire1.png"},
        Address{"Fire", 10, true, "https://127.0.0.1:8080/quenmar/Fire/icon.png",
                "https://127.0.0.1:8080/quenmar/Fire/Fire10.png"},
        Address{"Fire", 0, true, "https://127.0.0.1:8080/quenmar/Fire/icon.png",
                "https://127.0.0.1:8080/quenmar/Fire/Fire0.png"},
        Address{"Fire", INT_MAX, true, "https://127.0.0.1:8080/quenmar/Fire/icon.png",
                "https://127.0.0.1:8080/quenmar/Fire/Fire2147483647.png"},
        Address{"Dark Fire", 2, true, "https://127.0.0.1:8080/quenmar/Dark%20Fire/icon.png",
                "https://127.0.0.1:8080/quenmar/Dark%20Fire/Dark%20Fire2.png"},
        Address{"Ñandú", 4, false, "http://127.0.0.1:8080/quenmar/%C3%91and%C3%BA/icon.png",
                "http://127.0.0.1:8080/quenmar/%C3%91and%C3%BA/%C3%91and%C3%BA4.png"},
        Address{"a%20b?c#d", 5, true, "https://127.0.0.1:8080/quenmar/a%2520b%3Fc%23d/icon.png",
                "https://127.0.0.1:8080/quenmar/a%2520b%3Fc%23d/a%2520b%3Fc%23d5.png"},
        Address{"Packs/Wolf-2_v.1~x", 1, true,
                "https://127.0.0.1:8080/quenmar/Packs/Wolf-2_v.1~x/icon.png",
                "https://127.0.0.1:8080/quenmar/Packs/Wolf-2_v.1~x/"
                "Packs/Wolf-2_v.1~x1.png"},
        Address{"+&=:@!", 1, true, "https://127.0.0.1:8080/quenmar/%2B%26%3D%3A%40%21/icon.png",
                "https://127.0.0.1:8080/quenmar/%2B%26%3D%3A%40%21/"
                "%2B%26%3D%3A%40%211.png"},
        Address{"", 1, true, "https://127.0.0.1:8080/quenmar//icon.png",
                "https://127.0.0.1:8080/quenmar//1.png"}));

TEST(AssetManager, TheIconLineCanTakeHttpsWhateverTheSwitchSays) {
  AssetManager m;
  m.asset_host = "assets.example.com";
  m.ssl = false;
  AssetManager::Asset a;
  a.Name = "Fire";
  // Shows that the switch is off, so the https in the next check can come only from the argument.
  // The address methods use the scheme they are given and do not consult ssl.
  EXPECT_EQ(m.scheme(), "http://");
  EXPECT_EQ(m.icon_address(a, m.https), "https://assets.example.com/quenmar/Fire/icon.png");
}

TEST(AssetManager, ANewControllerStartsWithTheConstructorValues) {
  AssetManager m;
  EXPECT_EQ(m.http, "http://");
  EXPECT_EQ(m.https, "https://");
  EXPECT_TRUE(m.ssl);
  // scheme() follows ssl, so a new controller begins with https.
  EXPECT_EQ(m.scheme(), "https://");
  EXPECT_TRUE(m.assetscash.empty());
  EXPECT_EQ(m.tempassetcash, nullptr);
  EXPECT_EQ(m.currentindex, 0);
  // No catalog yet is a state of its own, distinct from a catalog that was read and holds no
  // entries.
  EXPECT_FALSE(m.colec.has_value());
  EXPECT_EQ(m.Randomicon, nullptr);
  EXPECT_TRUE(m.randoms.empty());
  // Joined into one check, so a failure says that one of these references is set but not which.
  EXPECT_FALSE(m.loadingText || m.categorybutton || m.assetbutton || m.REWARDWATCHBTN);
  EXPECT_FALSE(m.categorytransform || m.assettransform);

  AssetManager::Assetcash entry;
  EXPECT_EQ(entry.Name, "");
  EXPECT_TRUE(entry.Texturelist.empty());
  EXPECT_FALSE(entry.finiched);
  // These are the same defaults the reader leaves for missing, null or mistyped fields, so
  // changing one also changes the expected entries in the document cases above.
  AssetManager::Asset asset;
  EXPECT_EQ(asset.Name, "");
  EXPECT_EQ(asset.Number, 0);
  EXPECT_FALSE(asset.locked);
  EXPECT_TRUE(Catalog{}.assets.empty());
}

// instance and TMPCAT are static and outlive a test. Clearing them before and after keeps one
// test's controller out of the next. The screen is a local of the test body, so it is already gone
// when TearDown runs, even after a failed assertion.
struct AssetManagerOnScreen : ::testing::Test {
  void SetUp() override { AssetManager::reset_statics(); }
  void TearDown() override { AssetManager::reset_statics(); }
};

TEST_F(AssetManagerOnScreen, IsSetWhenItsNodeIsCreatedBeforeAnyFrame) {
  // Filled in by the builder below, which runs while the screen is being constructed; that is why
  // it can be used right after.
  AssetManager* made = nullptr;
  test_support::TestScreen screen(
      [&](Node& canvas) { made = &canvas.create_child("Catalog").add_component<AssetManager>(); });
  EXPECT_EQ(AssetManager::instance.get(), made);
  // No frame has run yet, so the instance was set when the component was created and did not wait
  // for its start.
  EXPECT_FALSE(made->started());
}

TEST_F(AssetManagerOnScreen, ALaterControllerTakesOverAndTheOlderOneGoingLeavesIt) {
  test_support::TestScreen screen(
      [](Node& canvas) { canvas.create_child("Catalog").add_component<AssetManager>(); });
  Node& first = screen.node("Catalog");
  // Copies the node with its controller under the same parent, which makes a second controller
  // while the first is still there.
  Node& second = first.instantiate(*first.parent());
  AssetManager* newer = second.get_component<AssetManager>();
  EXPECT_EQ(AssetManager::instance.get(), newer);

  first.destroy();
  // A destroyed node goes by the end of a frame, so one has to run before the result is checked.
  screen.frames(1);
  // A controller that goes may clear the instance only if it is the one registered. Clearing it
  // regardless would drop the newer controller here.
  EXPECT_EQ(AssetManager::instance.get(), newer);

  second.destroy();
  screen.frames(1);
  EXPECT_FALSE(AssetManager::instance);
}

TEST_F(AssetManagerOnScreen, IsClearedWhenItsScreenGoes) {
  test_support::TestScreen screen(
      [](Node& canvas) { canvas.create_child("Catalog").add_component<AssetManager>(); });
  screen.engine.register_screen(1, "other", [](Node& root) { root.create_child("Empty"); });
  // Without this the last check would also pass if the instance had never been set.
  ASSERT_TRUE(AssetManager::instance);
  screen.engine.load_screen(1);
  // Checked with no frame in between, so loading another screen has to clear the instance before
  // it returns.
  EXPECT_FALSE(AssetManager::instance);
}

TEST_F(AssetManagerOnScreen, ResetStaticsClearsInstanceAndChosenButton) {
  test_support::TestScreen screen(
      [](Node& canvas) { canvas.create_child("Catalog").add_component<AssetManager>(); });
  AssetManager::TMPCAT = screen.node("Catalog");
  // The node and its controller are still alive here, so it is this call that clears both statics
  // and not their destruction.
  AssetManager::reset_statics();
  EXPECT_FALSE(AssetManager::instance);
  EXPECT_FALSE(AssetManager::TMPCAT);
}

// Fills the controller by hand and runs no frame after that, so the dump shows exactly these
// values. assettransform stays unset on purpose, to show how an empty reference is written.
TEST_F(AssetManagerOnScreen, DumpShowsTheCatalogTheCacheAndTheChosenButton) {
  test_support::TestScreen screen([](Node& canvas) {
    canvas.create_child("Catalog").add_component<AssetManager>();
    canvas.create_child("Categories").create_child("Fire");
    canvas.create_child("Loading").add_component<TextView>();
  });
  AssetManager& m = *AssetManager::instance;
  m.loadingText = screen.node("Loading").get_component<TextView>();
  m.categorytransform = screen.node("Categories");
  auto fire = std::make_shared<AssetManager::Asset>();
  fire->Name = "Fire";
  fire->Number = 3;
  // The outer braces make the catalog, the inner ones its list of a single entry.
  m.colec = Catalog{{fire}};
  auto entry = std::make_shared<AssetManager::Assetcash>();
  entry->Name = "Fire";
  entry->Texturelist = {std::make_shared<Texture>(1, 1), std::make_shared<Texture>(1, 1)};
  entry->finiched = true;
  m.assetscash = {entry};
  // The same entry sits in the cache and in tempassetcash, which is why both are compared with one
  // expected object below.
  m.tempassetcash = entry;
  // Differs from the constructor's true, so the dump must report the current value.
  m.ssl = false;
  AssetManager::TMPCAT = screen.node("Categories/Fire");

  nlohmann::json out;
  m.dump(out);
  EXPECT_EQ(out["colec"]["assets"],
            nlohmann::json::parse(R"([{"Name":"Fire","Number":3,"locked":false}])"));
  // Textures are dumped as a count, here 2 for the two 1 x 1 ones, and not by their content.
  const auto cached = nlohmann::json::parse(R"({"Name":"Fire","Texturelist":2,"finiched":true})");
  EXPECT_EQ(out["assetscash"], nlohmann::json::array({cached}));
  EXPECT_EQ(out["tempassetcash"], cached);
  // References to nodes and components are written as the path of the node, starting at the
  // canvas; an unset one becomes null.
  EXPECT_EQ(out["loadingText"], "Canvas/Loading");
  EXPECT_EQ(out["categorytransform"], "Canvas/Categories");
  EXPECT_EQ(out["assettransform"], nullptr);
  // TMPCAT is static, yet it appears in the dump of the instance beside the instance's own fields.
  EXPECT_EQ(out["TMPCAT"], "Canvas/Categories/Fire");
  EXPECT_EQ(out["ssl"], false);
}

}  // namespace
}  // namespace brenvale
