#pragma once
// The other-games list: a panel over the home scene that asks the maker's service for its other games,
// downloads every icon side by side and adds a row (icon, name, description) as each icon arrives.
// A tap on a row's icon or name opens the game's page for this platform; a moving touch scrolls.
//
// Each opening downloads into files of its own ("ad<opening>-<index>.png" in the temporary folder),
// each written whole and renamed into place; completions that reach a closed panel are dropped before
// anything reads their file, and the panel's files go with it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/popup/popupCommon.hpp"
#include "platform/display.hpp"
#include "platform/imagesize.hpp"
#include "platform/json.hpp"
#include "platform/network.hpp"
#include "platform/scrollview.hpp"

namespace game::popup::popupAd {

struct MoreGameItem {
  std::string Name, Description, Icon, UrlDownloadIos, UrlDownloadAndroid;
};
// The items of an answer: a non-array gives none; an item that is no object, or whose Icon is no text,
// is skipped; other missing or non-text fields read as empty.
std::vector<std::optional<MoreGameItem>> readItems(const pf::json::Json& answer);

// One opening's request and downloads; they outlive the panel, which they then leave alone.
struct Opening {
  int number = 0;
  bool closed = false;
  std::vector<std::optional<MoreGameItem>> res;
  std::vector<std::string> files;  // icon files written for this opening
};

class Panel : public PopupGroup {
 public:
  std::string font = "Forte", descriptionFont = "native.systemFont";
  std::string platform;
  float contentHeight = 0;
  std::shared_ptr<pf::ScrollView> scroll;
  std::shared_ptr<Opening> opening;

  // The item's page for this platform: iOS on "iPhone OS", Android on "Android" and "Win"; else none.
  std::optional<std::string> linkOf(int index) const;
  void addRow(int index, const std::string& iconName);
  bool iconListener(int index, const pf::TouchEvent& e);
  void close();

 protected:
  void onRemoved() override;
};

// The largest icon in pixels a side: the row shows it at half size, so it stays inside the row's width.
inline constexpr float kIconMaxPixels = pf::display::kMaxDownloadedSide;

// The icon file of item index (from 1) of an opening, in the temporary folder.
std::string iconFile(int opening, int index);

// "new": builds the panel at (0, 0), sends GetMoreGame and returns the panel at once.
std::shared_ptr<Panel> make();

}  // namespace game::popup::popupAd
