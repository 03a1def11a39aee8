// The settings as a command reads them: the settings file, and the flags made from the same
// field table on the command's CLI11 parser.
#include "app/shell/Settings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>

#include "app/shell/CommandLine.hpp"
#include "app/shell/SettingsFile.hpp"
#include "app/shell/SettingsFlags.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

using Args = std::vector<std::string>;

// The settings of a command line, read as a command reads them: its parser with the settings
// flags, then the file and the flags over it. A fault of the command line is the error.
SettingsLoad load(const Args& args, const Environment& env) {
  CLI::App cli;
  // The flags have to be on the parser before the parse, or it would not know them. The same
  // object then serves the load, since it holds what the parse found.
  SettingsFlags flags(cli);
  CommandLine::Parse parsed = CommandLine::parse(cli, args);
  // A command line that does not parse ends here, before the settings file is looked at. The mark
  // error_in_arguments tells such a fault from one in the file.
  if (parsed.outcome != CommandLine::Outcome::Parsed)
    return {.error = parsed.fault, .error_in_arguments = true};
  return flags.load(env);
}

// A config home of its own, holding the default settings file when a test writes one.
class SettingsTest : public ::testing::Test {
 protected:
  // Both variables are set, and the default file is expected under XDG_CONFIG_HOME, so these tests
  // also show that it goes before HOME. The real user's settings are never read.
  Environment env() const {
    return Environment({{"HOME", (scratch_.path() / "home").string()},
                        {"XDG_CONFIG_HOME", scratch_.path().string()}});
  }
  // The path is only composed here. Until a test calls write_default, no file is there.
  std::string default_file() const { return (scratch_.path() / "brenvale/settings.json").string(); }
  void write_default(const std::string& text) const {
    scratch_.write("brenvale/settings.json", text);
  }

  // GoogleTest builds a new fixture for each test, so a settings file written by one test is not
  // seen by another.
  TempDir scratch_;
};

TEST_F(SettingsTest, FlagsWinOverTheFileAndTheFileOverDefaults) {
  struct Case {
    const char* name;
    // With nullopt no file is written, so the case runs on the defaults and its flags alone.
    std::optional<std::string> file;
    Args args;
    std::string asset_host;
    double ads_fill;
    bool ads_fail_to_show;
  } cases[] = {
      {"defaults", std::nullopt, {}, "", 1.0, false},
      {"file",
       R"({"AssetHost": "file.example", "AdsFill": 0.25, "AdsFailToShow": true})",
       {},
       "file.example",
       0.25,
       true},
      {"flags",
       std::nullopt,
       {"--asset-host", "flag.example", "--ads-fill=0.5", "--ads-fail-to-show", "yes"},
       "flag.example",
       0.5,
       true},
      {"flag over file, file over default",
       R"({"AssetHost": "file.example", "AdsFill": 0.25})",
       {"--ads-fill", "0.75"},
       "file.example",
       0.75,
       false},
      {"flag turns a file switch off",
       R"({"AdsFailToShow": true})",
       {"--ads-fail-to-show=no"},
       "",
       1.0,
       false},
      {"last flag wins", std::nullopt, {"--ads-fill", "0.1", "--ads-fill", "0.2"}, "", 0.2, false},
  };
  for (const auto& one : cases) {
    // Each case needs its own folder. In a shared one, the file left by "flag turns a file switch
    // off" would still be read by "last flag wins" and turn ads_fail_to_show on, where false is
    // expected.
    TempDir scratch;
    Environment env({{"XDG_CONFIG_HOME", scratch.path().string()}});
    if (one.file) scratch.write("brenvale/settings.json", *one.file);
    auto loaded = load(one.args, env);
    ASSERT_EQ(loaded.error, "") << one.name;
    EXPECT_EQ(loaded.settings.asset_host, one.asset_host) << one.name;
    // The doubles are compared exactly: the text "0.2" has to be read as the same double as the
    // literal 0.2.
    EXPECT_EQ(loaded.settings.ads_fill, one.ads_fill) << one.name;
    EXPECT_EQ(loaded.settings.ads_fail_to_show, one.ads_fail_to_show) << one.name;
  }
}

TEST_F(SettingsTest, ANamedSettingsFileReplacesTheDefaultOne) {
  // The default file sets a key that the named file lacks. Were the two files merged,
  // ad_unit_rewarded would come out as "default-unit".
  write_default(R"({"StoreLink": "default-file", "AdUnitRewarded": "default-unit"})");
  auto other = scratch_.write("other.json", R"({"StoreLink": "other-file"})");
  auto loaded = load({"--settings", other.string()}, env());
  ASSERT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.file, other);
  EXPECT_EQ(loaded.settings.store_link, "other-file");
  // Compared with a fresh Settings, so the test holds whatever the built-in default is.
  EXPECT_EQ(loaded.settings.ad_unit_rewarded, Settings{}.ad_unit_rewarded);
}

TEST_F(SettingsTest, EveryFileKeyAndFlagReachesItsField) {
  write_default(
      R"({"AssetsUrl": "a.example/c.json", "NotificationUrl": "http://n", "PromotionUrl": "http://p",
    "AdUnitCentreBanner": "c", "AdUnitBottomBanner": "b", "AdUnitInterstitial": "i",
    "AdUnitAppOpen": "o", "AdsLoadDelay": 0, "AdsRewardedWatchedToEnd": false,
    "DataDir": "/d", "PicturesDir": "/p"})");
  // These two fields come from flags and the others from the file, so one load covers both ways
  // in.
  auto loaded = load({"--ads-full-screen-seconds", "0.5", "--ad-unit-rewarded", "r"}, env());
  ASSERT_EQ(loaded.error, "");
  const Settings& s = loaded.settings;
  EXPECT_EQ(s.assets_url, "a.example/c.json");
  EXPECT_EQ(s.notification_url, "http://n");
  EXPECT_EQ(s.promotion_url, "http://p");
  // Each unit has a letter of its own and the sum has a fixed order, so crossed keys show: with
  // centre and bottom swapped it would read "bciro". The "r" comes from the flag.
  EXPECT_EQ(s.ad_unit_centre_banner + s.ad_unit_bottom_banner + s.ad_unit_interstitial +
                s.ad_unit_rewarded + s.ad_unit_app_open,
            "cbiro");
  // Zero is the lowest delay accepted, and it must be taken as a value, not as a missing one.
  EXPECT_EQ(s.ads_load_delay_seconds, 0);
  EXPECT_FALSE(s.ads_rewarded_watched_to_end);
  EXPECT_EQ(s.ads_full_screen_seconds, 0.5);
  EXPECT_EQ(s.data_dir, "/d");
  EXPECT_EQ(s.pictures_dir, "/p");
}

// One parse reads a command's own words and the settings flags, in any order.
TEST_F(SettingsTest, SettingsFlagsMixWithACommandsOwnOptions) {
  CLI::App cli;
  std::string font, output;
  // CLI11 writes the parsed values into these strings by reference, so they must live at least as
  // long as the parser is used.
  cli.add_option("output", output);
  cli.add_option("--font", font);
  SettingsFlags flags(cli);
  // The positional "out.jpg" stands between two settings flags, and "--asset-host=" gives an empty
  // value, which is not the same as leaving the flag out.
  ASSERT_EQ(
      CommandLine::parse(cli, {"--font", "x", "--ads-fill", "0.3", "out.jpg", "--asset-host="})
          .outcome,
      CommandLine::Outcome::Parsed);
  EXPECT_EQ(font, "x");
  EXPECT_EQ(output, "out.jpg");
  // Written after the parse on purpose: the file is read in flags.load, not when the flags are
  // parsed.
  write_default(R"({"AssetHost": "file.example"})");
  auto loaded = flags.load(env());
  ASSERT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.settings.ads_fill, 0.3);
  // An empty flag still counts as given, so it replaces "file.example" from the file.
  EXPECT_EQ(loaded.settings.asset_host, "")
      << "--asset-host= leaves the host to the embedded server";
}

TEST_F(SettingsTest, AMalformedFileFailsWithOneLineNamingFileAndFault) {
  struct Case {
    std::string text;
    std::string fault;
  } cases[] = {
      {"{\n  \"StoreLink\": \"x\",\n  \"AssetsUrl\": 3\n}",
       "line 3: \"AssetsUrl\" must be a string"},
      {R"({"AssetHost": null})", "line 1: \"AssetHost\" must be a string"},
      {R"({"AssetsUrl": "https://a.example/catalog.json"})",
       "line 1: \"AssetsUrl\" must be given without a scheme such as \"http://\""},
      {R"({"AdsFill": 1.5})", "line 1: \"AdsFill\" must be a number from 0 to 1"},
      {R"({"AdsFill": "half"})", "line 1: \"AdsFill\" must be a number from 0 to 1"},
      {R"({"AdsLoadDelay": -1})",
       "line 1: \"AdsLoadDelay\" must be a number of seconds, 0 or more"},
      {R"({"AdsFailToShow": "yes"})", "line 1: \"AdsFailToShow\" must be true or false"},
      {R"({"AdsFailToShow": [true]})", "line 1: \"AdsFailToShow\" must be true or false"},
      {"{\n  \"AdsFill\": 1,\n}",
       "line 3, column 1: not valid JSON: syntax error while parsing object key - unexpected '}'; "
       "expected string literal"},
      {"{\"StoreLink\": \"a\nb\"}",
       "line 2, column 0: not valid JSON: syntax error while parsing value - invalid string: "
       "control "
       "character U+000A (LF) must be escaped to \\u000A or \\n; last read: '\"a<U+000A>'"},
      {R"({"AdsFill": 1e309})", "not valid JSON: number overflow parsing '1e309'"},
      {R"({"AssetHost": -1e999})", "not valid JSON: number overflow parsing '-1e999'"},
      {R"({"AdsFailToShow": 1e-999})", "line 1: \"AdsFailToShow\" must be true or false"},
      {"", "the file is empty"},
      {"  \n", "the file is empty"},
      {"[1, 2]", "must hold one JSON object, { \"Key\": value, ... }"},
  };
  for (const auto& one : cases) {
    // Each text replaces the file of the case before, so the path in the expected error stays the
    // same.
    write_default(one.text);
    auto loaded = load({}, env());
    // The whole error is compared, so a second fault or a trailing line would fail too.
    EXPECT_EQ(loaded.error, "settings: " + default_file() + ": " + one.fault) << one.text;
  }
}

TEST_F(SettingsTest, UnknownKeysAreWarnedAboutAndTheRestIsRead) {
  write_default(
      "{\n  \"AssetsUrl\": \"a.example/c.json\",\n  \"AssetUrl\": \"typo\",\n"
      "  \"Ads\": {\"AdsFill\": 2}\n}");
  auto loaded = load({}, env());
  ASSERT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.settings.assets_url, "a.example/c.json");
  // The 2 inside "Ads" would be out of range for AdsFill, but an unknown key is skipped with
  // everything under it. The default of 1 stays and no fault is raised.
  EXPECT_EQ(loaded.settings.ads_fill, 1.0);
  // The order of the warnings is left free, but their number is not: a third one would fail.
  EXPECT_THAT(loaded.warnings,
              ::testing::UnorderedElementsAre(
                  "settings: " + default_file() + ": line 3: unknown key \"AssetUrl\" ignored",
                  "settings: " + default_file() + ": line 4: unknown key \"Ads\" ignored"));
}

TEST_F(SettingsTest, BadFlagsAndMissingFilesFail) {
  // Nothing creates this path. A file named with --settings must exist, unlike the default one.
  const std::string missing = (scratch_.path() / "missing.json").string();
  struct Case {
    // "0.5x" shows that the whole word must be a number, not just its start, and "inf" that a
    // delay must be finite.
    Args args;
    std::string error;
  } cases[] = {
      {{"--ads-fill", "2"}, "settings: --ads-fill must be a number from 0 to 1 (got \"2\")"},
      {{"--ads-fill", "0.5x"}, "settings: --ads-fill must be a number from 0 to 1 (got \"0.5x\")"},
      {{"--ads-load-delay=inf"},
       "settings: --ads-load-delay must be a number of seconds, 0 or more (got \"inf\")"},
      {{"--ads-fail-to-show", "maybe"},
       "settings: --ads-fail-to-show must be true or false (got \"maybe\")"},
      {{"--asset-host=http://x"},
       "settings: --asset-host must be given without a scheme such as \"http://\" (got "
       "\"http://x\")"},
      {{"--asset-host"}, "settings: --asset-host needs a value"},
      {{"--settings"}, "settings: --settings needs a value"},
      {{"--settings", missing}, "settings: " + missing + ": no such file"},
      {{"--settings", scratch_.path().string()},
       "settings: " + scratch_.path().string() + ": is a folder, not a file"},
  };
  for (const auto& one : cases) {
    auto loaded = load(one.args, env());
    // Every case has at least one argument, so args[0] exists to label a failure.
    EXPECT_EQ(loaded.error, one.error) << one.args[0];
  }
}

TEST_F(SettingsTest, AMissingDefaultFileIsNoFault) {
  auto loaded = load({}, env());
  EXPECT_EQ(loaded.error, "");
  // The path is reported even though nothing was there to read.
  EXPECT_EQ(loaded.file, default_file());
}

TEST_F(SettingsTest, OnlyARegularFileOfAtMostAMebibyteIsRead) {
  const auto fifo = scratch_.path() / "fifo.json";
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A load that
  // simply opened it would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The text around the filler takes 17 bytes, so this file is 17 bytes over the limit.
  const auto large = scratch_.write(
      "large.json", "{\"StoreLink\": \"" + std::string(SettingsFile::kMaxFileBytes, 'x') + "\"}");
  // The object is 18 bytes long, so kMaxFileBytes - 18 spaces bring the file to exactly the limit.
  // JSON allows blanks after the value, so it must still load.
  const auto at_limit =
      scratch_.write("at-limit.json",
                     "{\"StoreLink\": \"x\"}" + std::string(SettingsFile::kMaxFileBytes - 18, ' '));
  // Checks the 18 above: if the object's text changes, this fails before the limit is tested with
  // a wrong size.
  ASSERT_EQ(std::filesystem::file_size(at_limit), SettingsFile::kMaxFileBytes);
  const std::string not_regular = "is not a regular file (a pipe or a device)";
  const std::string too_large = "is larger than 1048576 bytes; a settings file is a few lines";
  struct Case {
    std::string file;
    std::string fault;
  } cases[] = {
      {fifo.string(), not_regular}, {"/dev/zero", not_regular}, {"/dev/null", not_regular},
      {large.string(), too_large},  {at_limit.string(), ""},
  };
  for (const auto& one : cases) {
    auto loaded = load({"--settings", one.file}, env());
    EXPECT_EQ(loaded.error, one.fault.empty() ? "" : "settings: " + one.file + ": " + one.fault);
    // The path came from a flag, but the fault lies in the file, so it is not counted against the
    // arguments.
    EXPECT_FALSE(loaded.error_in_arguments) << one.file;
  }
  // The default file too: a FIFO there must not hold up every start.
  std::filesystem::create_directories(scratch_.path() / "brenvale");
  // The link is followed to the FIFO, yet the error names the default path, not the link's target.
  std::filesystem::create_symlink(fifo, default_file());
  EXPECT_EQ(load({}, env()).error, "settings: " + default_file() + ": " + not_regular);
}

TEST_F(SettingsTest, WithoutHomeTheDefaultFileIsSkippedWithAHint) {
  // An empty HOME is treated like a missing one: both give the same hint.
  for (const Environment& bare : {Environment(), Environment({{"HOME", ""}})}) {
    auto loaded = load({"--ads-fill", "0.5", "--data-dir", "/d"}, bare);
    // Having no place for a default file is a warning and not an error, so the flags still take
    // effect.
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.settings.ads_fill, 0.5);
    EXPECT_EQ(loaded.settings.data_dir, "/d");
    EXPECT_THAT(
        loaded.warnings,
        ::testing::ElementsAre("settings: no settings file read: HOME is not set (needed because "
                               "XDG_CONFIG_HOME is not); name one with --settings FILE"));
  }
  // The missing home must not hide a bad flag. Here the command line itself parses, and the
  // value's fault is still marked as one of the arguments.
  auto bad_flag = load({"--ads-fill", "2"}, Environment());
  EXPECT_EQ(bad_flag.error, "settings: --ads-fill must be a number from 0 to 1 (got \"2\")");
  EXPECT_TRUE(bad_flag.error_in_arguments);
}

TEST(Settings, EmptyAddressesComeFromTheAssetHost) {
  Settings embedded;
  // A default Settings has an empty asset_host, which is what calls for the embedded server.
  ASSERT_TRUE(embedded.needs_embedded_server());
  embedded.fill_addresses("127.0.0.1:4321");
  EXPECT_EQ(embedded.asset_host, "127.0.0.1:4321");
  EXPECT_EQ(embedded.assets_url, "127.0.0.1:4321/catalog.json");
  EXPECT_EQ(embedded.notification_url, "http://127.0.0.1:4321/notifications.json");
  EXPECT_EQ(embedded.promotion_url, "http://127.0.0.1:4321/promotions.json");

  Settings remote;
  remote.asset_host = "cdn.example";
  remote.promotion_url = "https://promo.example/ads.json";
  EXPECT_FALSE(remote.needs_embedded_server());
  // The same embedded address is passed, but a host that is already set wins: assets_url is built
  // on "cdn.example", and the promotion address set above is kept.
  remote.fill_addresses("127.0.0.1:4321");
  EXPECT_EQ(remote.asset_host, "cdn.example");
  EXPECT_EQ(remote.assets_url, "cdn.example/catalog.json");
  EXPECT_EQ(remote.promotion_url, "https://promo.example/ads.json");
}

TEST(Settings, HelpListsEveryFlagWithItsKey) {
  CLI::App cli;
  SettingsFlags flags(cli);
  const std::string usage = cli.help();
  // These parts are written out by hand to pin what the loop below does not check, such as the key
  // in brackets and the default shown.
  for (const char* part :
       {"--settings FILE", "--assets-url ADDRESS", "[AssetsUrl]", "--asset-host",
        "--notification-url", "--promotion-url", "--store-link", "--ad-unit-centre-banner",
        "--ad-unit-app-open", "--ads-fill", "(default 1)", "--ads-rewarded-watched-to-end",
        "--data-dir", "--pictures-dir"})
    EXPECT_THAT(usage, ::testing::HasSubstr(part));
  // Walks the field table itself, so a field added there is checked without a change to this test.
  for (const SettingsFields::Field& field : SettingsFields::all())
    EXPECT_THAT(
        usage, ::testing::HasSubstr(std::string(field.flag) + " " + std::string(field.value_name)));
}

}  // namespace
}  // namespace brenvale
