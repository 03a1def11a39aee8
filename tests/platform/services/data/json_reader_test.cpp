// Reading remote documents into records shaped like the catalog, promotion and notification
// documents the app reads.
#include "platform/services/data/JsonReader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SampleDocuments.hpp"

#include <memory>
#include <string>
#include <vector>

namespace brenvale {
namespace {

// The records of the sample documents, as the app reads them.
using Entry = test_support::CatalogEntry;
using Catalog = test_support::CatalogDocument;
using Promotions = test_support::PromotionDocument;
using Notifications = test_support::NotificationDocument;
using Notification = test_support::NotificationEntry;

// One text that must fail as a whole. Only the start of the message is fixed, because the rest of
// a parser failure comes from the JSON library.
struct BadCatalog {
  const char* text;
  const char* error_start;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCatalog. It makes a failing case show its JSON text instead of the bytes of the struct.
void PrintTo(const BadCatalog& c, std::ostream* out) {
  *out << c.text;
}

class JsonReaderBadCatalog : public ::testing::TestWithParam<BadCatalog> {};

// A failed parse converts to false and carries its reason in error, so both are checked; the
// message is streamed to show the full text when the prefix differs.
TEST_P(JsonReaderBadCatalog, FailsWithAMessage) {
  JsonParsed<Catalog> parsed = JsonReader::parse<Catalog>(GetParam().text);
  EXPECT_FALSE(parsed);
  EXPECT_TRUE(parsed.error.starts_with(GetParam().error_start)) << parsed.error;
}

// The first four texts fail in the parser: markup, nothing at all, a list cut off, and a byte that
// is not valid UTF-8. The last two are valid JSON whose root is not an object, so their message
// names the document and the type found instead of starting with "not JSON: ".
INSTANTIATE_TEST_SUITE_P(
    JsonReader, JsonReaderBadCatalog,
    ::testing::Values(BadCatalog{"<html>502 Bad Gateway</html>", "not JSON: "},
                      BadCatalog{"", "not JSON: "},
                      BadCatalog{R"({"assets":[{"Name":"Fire")", "not JSON: "},
                      BadCatalog{"{\"assets\":[{\"Name\":\"\xff\"}]}", "not JSON: "},
                      BadCatalog{"[1, 2]", "document: expected an object, got array"},
                      BadCatalog{"7", "document: expected an object, got number"}));

// A value its field cannot hold: the field keeps its default, the warning names it, and
// every other field and entry reads.
struct UnfitField {
  const char* text;
  // The records expected after reading, in document order. An empty list means the whole list kept
  // its default, not that an entry with defaults was read.
  std::vector<Entry> assets;
  // The one warning expected, in full: the path to the value, what was wanted, what was found and
  // what was kept.
  const char* warning;
};

void PrintTo(const UnfitField& c, std::ostream* out) {
  *out << c.text;
}

class JsonReaderUnfitField : public ::testing::TestWithParam<UnfitField> {};

TEST_P(JsonReaderUnfitField, KeepsTheDefaultAndSaysWhich) {
  JsonParsed<Catalog> parsed = JsonReader::parse<Catalog>(GetParam().text);
  // An unfit field is no failure of the document: the result holds a value, and error stays empty.
  // The assertion also guards the dereferences below.
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_EQ(parsed.error, "");
  // Stops the test on a length mismatch, since the loop indexes both lists by the same position.
  ASSERT_EQ(parsed.value->assets.size(), GetParam().assets.size());
  for (std::size_t i = 0; i < GetParam().assets.size(); ++i) {
    EXPECT_EQ(parsed.value->assets[i].Name, GetParam().assets[i].Name) << i;
    EXPECT_EQ(parsed.value->assets[i].Number, GetParam().assets[i].Number) << i;
    EXPECT_EQ(parsed.value->assets[i].locked, GetParam().assets[i].locked) << i;
  }
  // Comparing the whole list also proves that no second warning was added for the same value.
  EXPECT_EQ(parsed.warnings, std::vector<std::string>{GetParam().warning});
}

// The damage stays at the level where the value fails. A scalar of the wrong type costs only its
// field, while an element that is not an object costs the whole list, so the good "Fire" before
// the 5 is lost too. Nothing is converted: "3" is no integer, 1 is no boolean and 3.5 is not
// rounded. Plus and minus 3000000000 are integers but lie beyond the 32-bit range, which ends at
// 2147483647, and so get a warning of their own.
INSTANTIATE_TEST_SUITE_P(
    JsonReader, JsonReaderUnfitField,
    ::testing::Values(
        UnfitField{R"({"assets":{}})", {}, "assets: expected an array, got object; default kept"},
        UnfitField{R"({"assets":[{"Name":"Fire"},5]})",
                   {},
                   "assets[1]: expected an object, got number; assets keeps its default"},
        UnfitField{R"({"assets":[{"Name":5,"Number":2}]})",
                   {{"", 2, false}},
                   "assets[0].Name: expected a string, got number; default kept"},
        UnfitField{R"({"assets":[{"Name":"a"},{"Name":"b","Number":"3","locked":true}]})",
                   {{"a", 0, false}, {"b", 0, true}},
                   "assets[1].Number: expected an integer, got string; default kept"},
        UnfitField{R"({"assets":[{"Name":"Fire","Number":3.5}]})",
                   {{"Fire", 0, false}},
                   "assets[0].Number: expected an integer, got number; default kept"},
        UnfitField{R"({"assets":[{"Number":3000000000}]})",
                   {{"", 0, false}},
                   "assets[0].Number: integer out of range; default kept"},
        UnfitField{R"({"assets":[{"Number":-3000000000}]})",
                   {{"", 0, false}},
                   "assets[0].Number: integer out of range; default kept"},
        UnfitField{R"({"assets":[{"Name":"Fire","Number":4,"locked":"no"}]})",
                   {{"Fire", 4, false}},
                   "assets[0].locked: expected a boolean, got string; default kept"},
        UnfitField{R"({"assets":[{"locked":1}]})",
                   {{"", 0, false}},
                   "assets[0].locked: expected a boolean, got number; default kept"}));

// Two entries fail in different fields and the third is sound, which shows that reading goes on
// after a warning, both within an entry and in the list.
TEST(JsonReader, EachUnfitFieldHasItsOwnWarningInDocumentOrder) {
  auto parsed = JsonReader::parse<Catalog>(
      R"({"assets":[{"Name":"a","locked":"no"},{"Name":[1],"Number":2},{"Name":"c"}]})");
  ASSERT_TRUE(parsed) << parsed.error;
  ASSERT_EQ(parsed.value->assets.size(), 3u);
  // This field follows the unfit Name in the same entry and must still be read.
  EXPECT_EQ(parsed.value->assets[1].Number, 2);
  EXPECT_EQ(parsed.value->assets[2].Name, "c");
  EXPECT_EQ(parsed.warnings, (std::vector<std::string>{
                                 "assets[0].locked: expected a boolean, got string; default kept",
                                 "assets[1].Name: expected a string, got array; default kept"}));
  // A list that does not read drops the warnings of its elements with it.
  auto dropped = JsonReader::parse<Catalog>(R"({"assets":[{"locked":"no"},"x"]})");
  ASSERT_TRUE(dropped) << dropped.error;
  // The first element did read, apart from its locked field, but a list is taken whole or not at
  // all, so it does not survive the "x" after it.
  EXPECT_TRUE(dropped.value->assets.empty());
  EXPECT_EQ(dropped.warnings,
            std::vector<std::string>{"assets[1]: expected an object, got string; assets keeps "
                                     "its default"});
}

// Both levels are covered: the list's own key as "ASSETS", and the entry's keys in three different
// spellings.
TEST(JsonReader, CatalogKeysMatchInAnyLetterCase) {
  auto parsed = JsonReader::parse<Catalog>(
      R"({"ASSETS":[{"name":"Fire","NUMBER":3,"Locked":true},{"nAmE":"Ice","number":-2}]})");
  ASSERT_TRUE(parsed) << parsed.error;
  ASSERT_EQ(parsed.value->assets.size(), 2u);
  const Entry& fire = parsed.value->assets[0];
  EXPECT_EQ(fire.Name, "Fire");
  EXPECT_EQ(fire.Number, 3);
  EXPECT_TRUE(fire.locked);
  EXPECT_EQ(parsed.value->assets[1].Name, "Ice");
  // A negative number is an ordinary value for this field; only the integer range limits it.
  EXPECT_EQ(parsed.value->assets[1].Number, -2);
}

TEST(JsonReader, MissingUnknownAndNullKeysLeaveDefaults) {
  // The unknown keys include a nested object and one at the top level; none of them may disturb
  // the fields around them. A null Number counts as no value, so the entry still exists and holds
  // 0.
  auto parsed = JsonReader::parse<Catalog>(
      R"({"assets":[{"Name":"Fire","colour":"red","extra":{"deep":[1,2]}},{"Number":null}],
          "version":2})");
  ASSERT_TRUE(parsed) << parsed.error;
  ASSERT_EQ(parsed.value->assets.size(), 2u);
  EXPECT_EQ(parsed.value->assets[0].Number, 0);
  EXPECT_FALSE(parsed.value->assets[0].locked);
  EXPECT_EQ(parsed.value->assets[1].Name, "");
  EXPECT_EQ(parsed.value->assets[1].Number, 0);

  // A missing list, an empty one and a null one end alike: the parse succeeds with no entries, so
  // a caller cannot tell them apart by the value.
  for (const char* empty : {"{}", R"({"assets":[]})", R"({"assets":null})"}) {
    auto none = JsonReader::parse<Catalog>(empty);
    ASSERT_TRUE(none) << none.error;
    EXPECT_TRUE(none.value->assets.empty());
  }
}

TEST(JsonReader, ExactCaseWinsOverAnotherSpelling) {
  // The other spelling stands first in the text, so taking the first match that ignores case would
  // give "lower".
  auto parsed = JsonReader::parse<Catalog>(R"({"assets":[{"name":"lower","Name":"Exact"}]})");
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_EQ(parsed.value->assets[0].Name, "Exact");
}

// Records held by shared pointer, as the catalog's entries are.
struct SharedCatalog {
  // This choice lets "FEATURED" in the test below reach the field named "featured"; the
  // notification records show the contrast, where a different case is a different key.
  static constexpr JsonKeys json_keys = JsonKeys::AnyCase;
  std::vector<std::shared_ptr<Entry>> assets;
  // Stays null unless the document holds an object for it, so it must be checked before use.
  std::shared_ptr<Entry> featured;
  // The calls to field can be chained because each gives the reader back.
  void read_json(JsonReader& r) { r.field("assets", assets).field("featured", featured); }
};

TEST(JsonReader, SharedRecordsAreNewObjectsReadLikeValues) {
  auto parsed = JsonReader::parse<SharedCatalog>(
      R"({"assets":[{"name":"Fire","Number":3},{"Name":"Fire"}],"FEATURED":{"locked":true}})");
  ASSERT_TRUE(parsed) << parsed.error;
  const auto& assets = parsed.value->assets;
  ASSERT_EQ(assets.size(), 2u);
  // Both pointers are checked before the lines below dereference them.
  ASSERT_TRUE(assets[0] && assets[1]);
  // Compares the pointers, not the records: both entries are named "Fire", yet each must be an
  // object of its own, so that changing one leaves the other alone.
  EXPECT_NE(assets[0], assets[1]);
  EXPECT_EQ(assets[0]->Name, "Fire");
  EXPECT_EQ(assets[0]->Number, 3);
  EXPECT_EQ(assets[1]->Number, 0);
  ASSERT_TRUE(parsed.value->featured);
  EXPECT_TRUE(parsed.value->featured->locked);

  auto absent = JsonReader::parse<SharedCatalog>(R"({"assets":[],"featured":null})");
  ASSERT_TRUE(absent) << absent.error;
  EXPECT_EQ(absent.value->featured, nullptr);
}

TEST(JsonReader, ASharedRecordThatIsNotAnObjectLeavesTheOldOne) {
  // The test keeps its own reference to the old record, so it can tell a replaced object from one
  // that was overwritten in place.
  auto kept = std::make_shared<Entry>();
  kept->Name = "kept";
  SharedCatalog catalog;
  catalog.featured = kept;
  std::vector<std::string> warnings;
  nlohmann::json bad = nlohmann::json::parse(R"({"featured":["new"]})");
  // read_record reads into a record that already exists and returns the error text, empty on
  // success. The unfit value is therefore reported through warnings, while the call itself
  // succeeds.
  EXPECT_EQ(JsonReader::read_record(bad, "", catalog, warnings), "");
  EXPECT_EQ(warnings,
            std::vector<std::string>{"featured: expected an object, got array; default kept"});
  // The same pointer and the same name: the array neither replaced the old record nor changed it.
  EXPECT_EQ(catalog.featured, kept);
  EXPECT_EQ(kept->Name, "kept");

  // One that is an object is a new record, its unfit field at the default.
  warnings.clear();
  nlohmann::json unfit = nlohmann::json::parse(R"({"featured":{"Name":"new","Number":"x"}})");
  EXPECT_EQ(JsonReader::read_record(unfit, "", catalog, warnings), "");
  // An object in the document puts a new record in the pointer, so whoever still holds the old one
  // does not see it change.
  ASSERT_NE(catalog.featured, kept);
  EXPECT_EQ(catalog.featured->Name, "new");
  EXPECT_EQ(catalog.featured->Number, 0);
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "featured.Number: expected an integer, got string; default kept"});
  // A root of the wrong type has no field that could keep a default, so it comes back as an error
  // and not as a warning.
  EXPECT_EQ(JsonReader::read_record(nlohmann::json::array(), "", catalog, warnings),
            "document: expected an object, got array");
}

// A record that takes every key and notes, per key, its line and whether its value fitted.
struct StrictRecord {
  std::vector<std::string> taken;  // "key@line: value" or "key@line: unfit"
  // Unlike field, take leaves it to the caller to deal with a value that does not fit: it returns
  // false and adds no warning. The string is declared inside the loop so that no text carries over
  // from one key to the next.
  void read_json(JsonReader& r) {
    for (const std::string& key : r.keys()) {
      std::string value;
      const std::string at = key + "@" + std::to_string(r.line_of(key)) + ": ";
      taken.push_back(at + (r.take(key, value) ? value : "unfit"));
    }
  }
};

TEST(JsonReader, TakeSaysWhetherAValueFitsAndLineOfWhereTheKeyStands) {
  // Braces, commas and escaped quotes inside strings, nested keys and a number read one
  // character ahead of its end must not move a line.
  auto parsed = JsonReader::parse<StrictRecord>(
      "{\"a\": \"x\",\n"
      "  \"b\": {\"inner\": 1,\n \"deep\": \"}, \\\"c\\\": \"},\n"
      "  \"c\": null, \"n\": 12\n"
      "\n,\"d\"\n: 3, \"a\": \"last\"}");
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_EQ(parsed.value->taken, (std::vector<std::string>{"a@7: last", "b@2: unfit", "c@4: unfit",
                                                           "d@6: unfit", "n@4: unfit"}));
  EXPECT_TRUE(parsed.warnings.empty());

  // A reader not made by parse knows no lines.
  StrictRecord record;
  std::vector<std::string> warnings;
  ASSERT_EQ(JsonReader::read_record(nlohmann::json::parse(R"({"a":"x"})"), "", record, warnings),
            "");
  EXPECT_EQ(record.taken, std::vector<std::string>{"a@0: x"});
}

TEST(JsonReader, TextThatIsNotJsonFailsWithTheParsersOwnMessage) {
  // In the second line, the closing brace stands where a value should be and is the sixth
  // character, hence column 6 in the message.
  auto parsed = JsonReader::parse<StrictRecord>("{\n\"a\": }");
  ASSERT_FALSE(parsed);
  EXPECT_THAT(parsed.error, ::testing::StartsWith(std::string(JsonReader::kNotJson) +
                                                  "[json.exception.parse_error.101] parse error "
                                                  "at line 2, column 6: "));
}

TEST(JsonReader, PromotionDocumentReads) {
  // "size" is a key the record does not know, and the second entry lacks "adsurl", which then
  // stays empty while its image address still reads.
  auto parsed = JsonReader::parse<Promotions>(
      R"({"ads":[{"imgurl":"https://a/b.png","adsurl":"https://store/app","size":3},
                 {"imgurl":"https://a/c.jpg"}]})");
  ASSERT_TRUE(parsed) << parsed.error;
  ASSERT_EQ(parsed.value->ads.size(), 2u);
  EXPECT_EQ(parsed.value->ads[0].imgurl, "https://a/b.png");
  EXPECT_EQ(parsed.value->ads[0].adsurl, "https://store/app");
  EXPECT_EQ(parsed.value->ads[1].adsurl, "");
}

TEST(JsonReader, NotificationDocumentReadsWithExactKeys) {
  // The title holds letters outside ASCII, which must come through as the same UTF-8 bytes.
  auto parsed = JsonReader::parse<Notifications>(
      R"({"NOTIFS":[{"Title":"Új logó","Text":"Come back","SmallIcon":"icon_0",
                     "LargeIcon":"icon_1","FireTime":"2030-05-01 09:30 PM"},
                    {"title":"lower case is another key"}]})");
  ASSERT_TRUE(parsed) << parsed.error;
  ASSERT_EQ(parsed.value->NOTIFS.size(), 2u);
  const Notification& n = parsed.value->NOTIFS[0];
  EXPECT_EQ(n.Title, "Új logó");
  EXPECT_EQ(n.Text, "Come back");
  EXPECT_EQ(n.SmallIcon, "icon_0");
  EXPECT_EQ(n.LargeIcon, "icon_1");
  EXPECT_EQ(n.FireTime, "2030-05-01 09:30 PM");
  // "title" does not fill Title here, so the entry exists with an empty title.
  EXPECT_EQ(parsed.value->NOTIFS[1].Title, "");

  // A number in a text field is not turned into text: FireTime stays empty, and the title beside
  // it still reads.
  auto wrong =
      JsonReader::parse<Notifications>(R"({"NOTIFS":[{"Title":"Hi","FireTime":20300501}]})");
  ASSERT_TRUE(wrong) << wrong.error;
  EXPECT_EQ(wrong.value->NOTIFS[0].Title, "Hi");
  EXPECT_EQ(wrong.value->NOTIFS[0].FireTime, "");
  EXPECT_EQ(wrong.warnings,
            std::vector<std::string>{"NOTIFS[0].FireTime: expected a string, got number; default "
                                     "kept"});
}

}  // namespace
}  // namespace brenvale
