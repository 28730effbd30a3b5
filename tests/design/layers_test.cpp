// The include rules of docs/DESIGN.md, checked against every source file of the tree: the areas'
// directions, the platform's inside, the tiers of game/, no modules that include each other, who may
// include a screen, and what the popups, the stage table and the layouts may not include.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One #include of a file, its target as a path of the tree ("" when it names no file of the tree).
struct Include {
  std::string file;  // relative to the tree, e.g. "game/loading.hpp"
  int line = 0;
  std::string text;    // as written
  std::string target;  // resolved, e.g. "game/signUp.hpp"
};

const std::vector<std::string> kAreas = {"app", "bench", "game", "platform", "testkit", "tests", "tools"};

// What each area may include (besides the system's and the packages' headers).
const std::map<std::string, std::set<std::string>> kMayUse = {
    {"platform", {"platform"}},
    {"game", {"game", "platform"}},
    {"app", {"game", "platform"}},
    {"tools", {"tools", "game", "platform"}},
    {"testkit", {"testkit", "game", "platform"}},
    {"tests", {"tests", "app", "tools", "testkit", "game", "platform"}},
    {"bench", {"bench", "app", "tools", "testkit", "game", "platform"}},
};

// The platform's inside, and who outside platform/ may still include it: the desktop renderer's own
// tests and the benchmarks that measure it.
const std::vector<std::string> kPlatformInside = {"platform/detail/", "platform/sdl/"};
const std::vector<std::pair<std::string, std::string>> kInsideAllowed = {
    {"tests/platform/", "platform/sdl/"},
    {"bench/", "platform/sdl/"},
};

// The tiers of game/, top first: a module includes only modules of a tier above its own, or of its
// own tier in its own folder. An entry names a module of game/ ("ui"), a folder ("popup/") or every
// stage's folder ("StageN/").
struct Tier {
  std::string name;
  std::vector<std::string> members;
};
const std::vector<Tier> kTiers = {
    {"vocabulary", {"content", "stageFacts", "introDemo", "stages", "sceneNames"}},
    {"shared services",
     {"global1", "global", "common", "ui", "layout", "sfx", "requests", "topThree", "textProcess", "textProcessGui",
      "kTextInput", "kAlertMessage", "pupInfo"}},
    {"older libraries", {"libs/"}},
    {"popups and the sign-up form", {"popup/", "signUp"}},
    {"templates", {"playScene", "owedTaps", "heldTouches", "stageIntro", "stageIntroGui"}},
    {"screens", {"StageN/", "Home/", "loading"}},
    {"scene list and start-up", {"registry", "start", "main"}},
};

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string area(const std::string& path) { return path.substr(0, path.find('/')); }

// "game/popup/popupWin.cpp" -> "game/popup/popupWin": a header and its source are one module.
std::string moduleOf(const std::string& path) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

// The folder of a module of game/, relative to game/ ("" for game/ itself).
std::string folderInGame(const std::string& module) {
  const std::string rest = module.substr(5);
  const auto slash = rest.rfind('/');
  return slash == std::string::npos ? "" : rest.substr(0, slash);
}

std::optional<size_t> tierOf(const std::string& module) {
  static const std::regex stageFolder("Stage[0-9]+/.*");
  const std::string rest = module.substr(5);
  for (size_t t = 0; t < kTiers.size(); ++t)
    for (const auto& m : kTiers[t].members) {
      if (m == "StageN/" ? std::regex_match(rest, stageFolder) : m.back() == '/' ? startsWith(rest, m) : rest == m)
        return t;
    }
  return std::nullopt;
}

// The scenes: a stage's home, the hub and the loading scene.
bool isScreen(const std::string& module) {
  static const std::regex stageHome("game/Stage([0-9]+)/Stage\\1Home");
  return std::regex_match(module, stageHome) || module == "game/Home/Home" || module == "game/loading";
}

bool inStageFolder(const std::string& path) {
  static const std::regex stageFolder("game/Stage[0-9]+/.*");
  return std::regex_match(path, stageFolder);
}

// Every broken rule, one line each: "file:line includes target: rule".
std::vector<std::string> check(const std::vector<std::string>& files, const std::vector<Include>& includes) {
  std::vector<std::string> faults;
  auto fault = [&](const Include& i, const std::string& why) {
    faults.push_back(i.file + ":" + std::to_string(i.line) + " includes " + i.text + ": " + why);
  };

  for (const auto& f : files)
    if (area(f) == "game" && !tierOf(moduleOf(f)))
      faults.push_back(f + ": a module in no tier of the page's list of game/");

  std::map<std::string, std::set<std::string>> uses;  // module -> modules of game/ it includes
  for (const auto& i : includes) {
    if (i.target.empty()) {
      fault(i, "names no file of the tree");
      continue;
    }
    const std::string from = area(i.file), to = area(i.target);
    const auto may = kMayUse.find(from);
    if (may != kMayUse.end() && !may->second.count(to)) fault(i, from + "/ may not use " + to + "/");

    for (const auto& inside : kPlatformInside)
      if (startsWith(i.target, inside) && from != "platform" &&
          std::none_of(kInsideAllowed.begin(), kInsideAllowed.end(), [&](const auto& a) {
            return startsWith(i.file, a.first) && a.second == inside;
          }))
        fault(i, inside + " is the platform's inside");

    if (from != "game" || to != "game") continue;
    const std::string src = moduleOf(i.file), dst = moduleOf(i.target);
    if (src == dst) continue;
    uses[src].insert(dst);
    const auto ts = tierOf(src), td = tierOf(dst);
    if (ts && td && (*td > *ts || (*td == *ts && folderInGame(src) != folderInGame(dst))))
      fault(i, "a " + kTiers[*ts].name + " module includes only modules above it or beside it in its own folder (" +
                   dst + " is in " + kTiers[*td].name + (*td == *ts ? ", another folder" : "") + ")");
    if (isScreen(dst) && i.file != "game/registry.cpp") fault(i, "only game/registry.cpp includes screens");
    if (startsWith(i.file, "game/popup/") && (startsWith(dst, "game/Home/") || inStageFolder(dst)))
      fault(i, "popup/ knows nothing of Home/ or the stages");
    if (src == "game/stages" && td && kTiers[*td].name == "screens") fault(i, "the stage table includes no screen");
    if (src.size() > 3 && src.compare(src.size() - 3, 3, "Gui") == 0 && dst == "game/global1")
      fault(i, "a layout reads the content size through game/content.hpp");
  }

  // Modules that reach themselves through others.
  std::set<std::string> done;
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& m) {
    const auto onPath = std::find(path.begin(), path.end(), m);
    if (onPath != path.end()) {
      std::string cycle;
      for (auto it = onPath; it != path.end(); ++it) cycle += *it + " -> ";
      faults.push_back("modules that include each other: " + cycle + m);
      return;
    }
    if (!done.insert(m).second) return;
    path.push_back(m);
    if (const auto it = uses.find(m); it != uses.end())
      for (const auto& next : it->second) visit(next);
    path.pop_back();
  };
  for (const auto& [m, _] : uses) visit(m);
  return faults;
}

// --- reading the tree ---

std::string treePath(const fs::path& p, const fs::path& root) { return p.lexically_normal().lexically_relative(root).generic_string(); }

// Resolves an include as the build does: the including file's folder, then the tree's root, then the
// tests' folder (for tests/), then game/ (every target that links the game).
std::string resolve(const fs::path& root, const std::string& file, const std::string& text, bool quoted) {
  std::vector<fs::path> dirs;
  if (quoted) dirs.push_back((root / file).parent_path());
  dirs.push_back(root);
  if (area(file) == "tests") dirs.push_back(root / "tests");
  if (area(file) != "platform") dirs.push_back(root / "game");
  for (const auto& d : dirs) {
    const fs::path p = d / text;
    if (fs::is_regular_file(p)) return treePath(p, root);
  }
  return "";
}

struct Tree {
  std::vector<std::string> files;
  std::vector<Include> includes;
};

Tree readTree(const fs::path& root) {
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  Tree tree;
  for (const auto& a : kAreas) {
    if (!fs::is_directory(root / a)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / a)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
      const std::string file = treePath(e.path(), root);
      tree.files.push_back(file);
      std::ifstream in(e.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (!std::regex_search(line, m, directive)) continue;
        const bool quoted = m[1] == "\"";
        const std::string text = m[2];
        std::string target = resolve(root, file, text, quoted);
        // <...> names the system's and the packages' headers unless it names a file of the tree.
        if (!quoted && target.empty()) continue;
        tree.includes.push_back({file, n, quoted ? "\"" + text + "\"" : "<" + text + ">", target});
      }
    }
  }
  std::sort(tree.files.begin(), tree.files.end());
  return tree;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(LayersTest, EveryIncludeOfTheTreeKeepsThePagesRules) {
  const Tree tree = readTree(MIRALUNE_SOURCE_DIR);
  // The reader sees the tree: a known include of each side of the rules.
  auto has = [&](const std::string& file, const std::string& target) {
    return std::any_of(tree.includes.begin(), tree.includes.end(),
                       [&](const Include& i) { return i.file == file && i.target == target; });
  };
  ASSERT_TRUE(has("game/registry.cpp", "game/loading.hpp"));
  ASSERT_TRUE(has("game/ui.cpp", "game/ui.hpp")) << "a quoted include beside the file";
  ASSERT_TRUE(has("tests/stages/stage3_test.cpp", "tests/stages/play_support.hpp"));
  ASSERT_TRUE(has("platform/diagnostics.cpp", "platform/detail/state.hpp"));

  const auto faults = check(tree.files, tree.includes);
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(LayersTest, EachRuleNamesTheFileAndTheIncludeThatBreakIt) {
  struct Case {
    std::string file, target;
    std::string fault;  // a part of the one fault expected; "" for none
  };
  const std::vector<Case> cases = {
      {"platform/audio.cpp", "game/global1.hpp", "platform/ may not use game/"},
      {"game/ui.cpp", "testkit/bot_support.hpp", "game/ may not use testkit/"},
      {"tests/game/ui_test.cpp", "bench/stage_game.hpp", "tests/ may not use bench/"},
      {"bench/render_bench.cpp", "tests/support/screenshots.hpp", "bench/ may not use tests/"},
      {"tests/game/ui_test.cpp", "platform/detail/state.hpp", "platform/detail/ is the platform's inside"},
      {"game/ui.cpp", "platform/sdl/renderer.hpp", "platform/sdl/ is the platform's inside"},
      {"bench/render_bench.cpp", "platform/sdl/renderer.hpp", ""},
      {"tests/platform/render_test.cpp", "platform/sdl/text.hpp", ""},
      {"bench/render_bench.cpp", "platform/detail/state.hpp", "platform/detail/ is the platform's inside"},
      {"platform/display.cpp", "platform/detail/state.hpp", ""},
      {"game/layout.cpp", "game/playScene.hpp", "game/playScene is in templates"},
      {"game/ui.cpp", "game/libs/ui.hpp", "game/libs/ui is in older libraries"},
      {"game/libs/ui.cpp", "game/popup/popupCommon.hpp", "game/popup/popupCommon is in popups"},
      {"game/popup/popupWin.cpp", "game/libs/ui.hpp", ""},
      {"game/popup/popupWin.cpp", "game/signUp.hpp", "game/signUp is in popups and the sign-up form, another folder"},
      {"game/Stage3/Stage3Home.cpp", "game/Stage4/rules.hpp", "another folder"},
      {"game/Stage3/Stage3Home.cpp", "game/Stage3/rules.hpp", ""},
      {"game/Home/Home.cpp", "game/popup/popupAd.hpp", ""},
      {"game/Home/Home.cpp", "game/loading.hpp", "only game/registry.cpp includes screens"},
      {"game/registry.cpp", "game/loading.hpp", ""},
      {"game/Home/popupRank.cpp", "game/Home/Home.hpp", "only game/registry.cpp includes screens"},
      {"game/Stage3/Stage3Home.cpp", "game/Stage3/Stage3Home.hpp", ""},
      {"game/Stage3/Stage3HomeGui.cpp", "game/global1.hpp", "through game/content.hpp"},
      {"game/popupNew.cpp", "game/ui.hpp", "a module in no tier"},
      {"game/ui.cpp", "", "names no file of the tree"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> files = {c.file};
    const auto faults = check(files, {{c.file, 7, "\"" + c.target + "\"", c.target}});
    if (c.fault.empty()) {
      EXPECT_TRUE(faults.empty()) << c.file << " -> " << c.target << "\n" << joined(faults);
      continue;
    }
    // A fault names the file, its line and the include, whatever else it also breaks.
    const bool named = std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
      return f.find(c.fault) != std::string::npos &&
             (c.fault == "a module in no tier" || startsWith(f, c.file + ":7 includes \"" + c.target + "\""));
    });
    EXPECT_TRUE(named) << c.file << " -> " << c.target << " should break \"" << c.fault << "\"\n" << joined(faults);
  }

  // Popups that reach the hub or a stage break the tiers and the popup rule; the stage table, both.
  const std::vector<std::pair<std::string, std::string>> both = {
      {"game/popup/popupWin.cpp", "game/Home/popupRank.hpp"},
      {"game/popup/popupFail.cpp", "game/Stage1/rules.hpp"},
  };
  for (const auto& [file, target] : both) {
    const auto text = joined(check({file}, {{file, 1, target, target}}));
    EXPECT_NE(text.find("knows nothing of Home/ or the stages"), std::string::npos) << text;
    EXPECT_NE(text.find("is in screens"), std::string::npos) << text;
  }
  const auto table = joined(check({"game/stages.cpp"}, {{"game/stages.cpp", 1, "x", "game/Stage1/Stage1Home.hpp"}}));
  EXPECT_NE(table.find("the stage table includes no screen"), std::string::npos) << table;

  // Two modules of one tier and folder that include each other, and a longer ring.
  const auto pair = check({"game/common.cpp", "game/global.hpp"}, {{"game/common.cpp", 1, "a", "game/global.hpp"},
                                                                 {"game/global.cpp", 1, "b", "game/common.hpp"}});
  EXPECT_EQ(pair.size(), 1u) << joined(pair);
  EXPECT_NE(joined(pair).find("include each other: game/common -> game/global -> game/common"), std::string::npos)
      << joined(pair);
  const auto ring = check({}, {{"game/ui.cpp", 1, "a", "game/sfx.hpp"},
                               {"game/sfx.cpp", 1, "b", "game/requests.hpp"},
                               {"game/requests.cpp", 1, "c", "game/ui.hpp"}});
  EXPECT_EQ(ring.size(), 1u) << joined(ring);
}

}  // namespace
