// The include directions of the tree: each layer includes only the layers below it, the
// engine's core knows no widget, and the controllers name no third-party library. The rules
// are checked on a table of made-up includes first, so a rule that never fires shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Turns paths into layer names and checks each include against a table of permitted layers.
// includes_of reads a source file into Include records, and fault_of judges one record by asking
// layer_of for the layers of both ends and allowed_for for the permitted set. The first test runs
// fault_of on made-up pairs; the second walks the real source tree and reports each fault it
// finds. Paths must be relative to src/ and use forward slashes, or layer_of can't place them.
struct Include {
  std::string target;  // as written between the quotes or the angle brackets
  // Selects the rule in fault_of: angled names are checked as outside headers, quoted ones as
  // paths of this tree.
  bool angled = false;
};

// The layer a path below src/ belongs to ("engine/ui" for the engine's parts).
std::string layer_of(const std::string& path) {
  // No prefix here begins another, so their order doesn't matter. The closing slash keeps a folder
  // whose name merely starts the same from matching.
  static const std::vector<std::pair<std::string, std::string>> prefixes = {
      {"platform/core/", "core"},
      {"platform/engine/render/", "engine/render"},
      {"platform/engine/scene/", "engine/scene"},
      {"platform/engine/input/", "engine/input"},
      {"platform/engine/tween/", "engine/tween"},
      {"platform/engine/text/", "engine/text"},
      {"platform/engine/ui/", "engine/ui"},
      {"platform/engine/gesture/", "engine/gesture"},
      {"platform/services/", "services"},
      {"platform/host/", "host"},
      {"server/", "server"},
      {"app/design/", "app/design"},
      {"app/shell/", "app/shell"},
  };
  // rfind with position 0 can match only at the start, so this is a starts-with test.
  for (const auto& [prefix, layer] : prefixes)
    if (path.rfind(prefix, 0) == 0) return layer;
  static const std::set<std::string> controllers = {
      "workspace", "warp", "catalog", "export", "screens", "gallery", "ads", "remote", "history"};
  // Only the first folder counts: "workspace/Uimanager.cpp" gives "workspace". A path without a
  // slash is compared whole.
  if (controllers.count(path.substr(0, path.find('/')))) return "controllers";
  // No row of the table permits "unknown", so a quoted include that lands here is a fault.
  // "app/Stray.hpp" does, as it is under neither app/design/ nor app/shell/, and so does a bare
  // file name written relative to its own folder.
  return "unknown";
}

// What each layer may include of ours.
const std::set<std::string>& allowed_for(const std::string& layer) {
  static const std::set<std::string> engine_core = {"core", "engine/render", "engine/scene",
                                                    "engine/input", "engine/tween"};
  static const std::set<std::string> engine_all = {"core",         "engine/render", "engine/scene",
                                                   "engine/input", "engine/tween",  "engine/text",
                                                   "engine/ui",    "engine/gesture"};
  // Built once, on the first call. Rows are copied from earlier rows, so order matters: a row
  // copied before it is filled would be silently empty, since operator[] creates it.
  static const std::map<std::string, std::set<std::string>> table = [] {
    std::map<std::string, std::set<std::string>> t;
    // A layer has to list itself, because fault_of makes no exception for includes within one
    // layer.
    t["core"] = {"core"};
    t["engine/render"] = {"core", "engine/render"};
    t["engine/scene"] = engine_core;
    t["engine/input"] = engine_core;
    t["engine/tween"] = engine_core;
    t["engine/text"] = engine_core;
    t["engine/text"].insert("engine/text");
    t["engine/ui"] = t["engine/text"];
    t["engine/ui"].insert("engine/ui");
    // Starts from the core set rather than from the text or ui row, so gestures can't include
    // widgets or text, nor can those include gestures.
    t["engine/gesture"] = engine_core;
    t["engine/gesture"].insert("engine/gesture");
    std::set<std::string> services = engine_all;
    services.insert("services");
    t["services"] = services;
    // Controllers and host both extend services but not each other; only the app layers below may
    // include both.
    t["controllers"] = services;
    t["controllers"].insert("controllers");
    t["host"] = services;
    t["host"].insert("host");
    t["server"] = {"core", "server"};
    t["app/design"] = t["host"];
    for (const char* l : {"controllers", "server", "app/design"}) t["app/design"].insert(l);
    t["app/shell"] = t["app/design"];
    t["app/shell"].insert("app/shell");
    return t;
  }();
  // The function returns a reference, so the empty set for a layer without a row must outlive the
  // call.
  static const std::set<std::string> none;
  auto it = table.find(layer);
  return it == table.end() ? none : it->second;
}

// A standard library header: one plain name, as <vector> or <cstdint>.
bool is_standard_header(const std::string& name) {
  // The whole name must match, so a slash, dot or digit rules it out: "vector" passes, while
  // "SDL.h", "curl/curl.h" and "sys/types.h" don't.
  return std::regex_match(name, std::regex("[a-z_]+"));
}

// The fault of one include, or nothing when it is allowed.
std::optional<std::string> fault_of(const std::string& file, const Include& inc) {
  std::string from = layer_of(file);
  if (inc.angled) {
    // Only controllers are held to standard headers; for other layers an angled include is
    // accepted whatever it names.
    if (from == "controllers" && !is_standard_header(inc.target))
      return "a controller includes the third-party header <" + inc.target + ">";
    return std::nullopt;
  }
  std::string to = layer_of(inc.target);
  if (!allowed_for(from).count(to))
    return from + " may not include " + to + " (\"" + inc.target + "\")";
  return std::nullopt;
}

std::vector<Include> includes_of(const fs::path& file) {
  // Group 1 is the opening mark and group 2 the target, so #include <vector> gives "<" and
  // "vector". The # must be the first thing on the line after blanks, which skips includes behind
  // a // comment.
  static const std::regex line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  std::ifstream in(file);
  std::string text;
  std::smatch m;
  while (std::getline(in, text))
    if (std::regex_search(text, m, line)) out.push_back({m[2], m[1] == "<"});
  return out;
}

TEST(Layering, TheRulesCatchWhatTheyAreFor) {
  struct Case {
    const char* file;
    Include inc;
    bool fault;
  };
  // Pairs that must pass stand beside pairs that must fail, so a rule that refuses too much shows
  // as well. For instance, curl is a fault from catalog but not from services, and app/shell may
  // include app/design but not the reverse.
  const Case cases[] = {
      {"workspace/Uimanager.cpp", {"SDL.h", true}, true},
      {"catalog/AssetManager.cpp", {"curl/curl.h", true}, true},
      {"catalog/AssetManager.cpp", {"nlohmann/json.hpp", true}, true},
      {"catalog/AssetManager.cpp", {"sys/types.h", true}, true},
      {"catalog/AssetManager.cpp", {"vector", true}, false},
      {"catalog/AssetManager.cpp", {"platform/services/net/HttpClient.hpp", false}, false},
      {"catalog/AssetManager.cpp", {"platform/host/WindowHost.hpp", false}, true},
      {"catalog/AssetManager.cpp", {"app/shell/Settings.hpp", false}, true},
      {"catalog/AssetManager.cpp", {"workspace/Uimanager.hpp", false}, false},
      {"platform/core/Clock.cpp", {"platform/engine/scene/Node.hpp", false}, true},
      {"platform/engine/scene/Engine.cpp", {"platform/engine/ui/Canvas.hpp", false}, true},
      {"platform/engine/input/InputModule.cpp", {"platform/engine/ui/TextField.hpp", false}, true},
      {"platform/engine/render/Renderer.cpp", {"platform/engine/scene/Node.hpp", false}, true},
      {"platform/engine/ui/Button.cpp", {"platform/engine/scene/Node.hpp", false}, false},
      {"platform/engine/ui/Button.cpp", {"platform/services/net/HttpClient.hpp", false}, true},
      {"platform/services/net/HttpClient.cpp", {"workspace/Uimanager.hpp", false}, true},
      {"platform/services/net/HttpClient.cpp", {"curl/curl.h", true}, false},
      {"platform/host/WindowHost.cpp", {"app/shell/App.hpp", false}, true},
      {"server/AssetServer.cpp", {"platform/engine/scene/Node.hpp", false}, true},
      {"app/shell/App.cpp", {"server/AssetServer.hpp", false}, false},
      {"app/shell/App.cpp", {"app/design/LoadingScreen.hpp", false}, false},
      {"app/design/LoadingScreen.cpp", {"app/shell/Settings.hpp", false}, true},
      {"app/design/editor/EditorScreen.cpp", {"app/shell/Folders.hpp", false}, true},
      {"app/design/editor/EditorScreen.cpp", {"workspace/Uimanager.hpp", false}, false},
      {"app/design/LoadingScreen.cpp", {"platform/host/WindowHost.hpp", false}, false},
      {"app/design/LoadingScreen.cpp", {"app/Stray.hpp", false}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fault_of(c.file, c.inc).has_value(), c.fault) << c.file << " -> " << c.inc.target;
}

TEST(Layering, EveryIncludeOfTheTreeGoesDownward) {
  fs::path src = fs::path(BRENVALE_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".hpp") continue;
    // generic_string gives forward slashes on every platform, which the prefixes in layer_of rely
    // on.
    std::string rel = fs::relative(entry.path(), src).generic_string();
    ++files;
    // Reports a misplaced file even when it has no includes that could raise a fault.
    EXPECT_NE(layer_of(rel), "unknown") << rel << " is in no layer";
    // ADD_FAILURE doesn't stop the test, so one run lists the faults of the whole tree.
    for (const Include& inc : includes_of(entry.path()))
      if (auto fault = fault_of(rel, inc)) ADD_FAILURE() << rel << ": " << *fault;
  }
  // With no sources found, the loop would check nothing and the test would pass.
  EXPECT_GT(files, 0) << "no sources under " << src;
}

}  // namespace
