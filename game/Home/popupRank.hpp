#pragma once
// The leaderboard browser: a popup over the home scene paging sideways through the eighteen stages (the
// stage's picture or a lock, the player's best stars and value, its top three) and a last page for
// the companion product. Everything it shows is G's record and top lists at its opening. The older
// form (popup.popupRank) is built here too: eighteen pages, no companion page, no arrows; its pages
// stand 132 units further left and 130 higher, names are whole and each entry brings its own medal.
// No screen opens it.
#include <memory>

#include "game/global1.hpp"
#include "game/popup/popupCommon.hpp"
#include "platform/display.hpp"
#include "platform/scrollview.hpp"

namespace game::Home::popupRank {

enum class Form { Current, Older };
inline constexpr int kCompanionPage = kStageCount;  // the current form's page after the stages'

class Browser : public popup::PopupGroup {
 public:
  Form form = Form::Current;
  int page = 0;
  float dragStart = 0;
  PlayerRecord record;  // at opening
  TopServer lists;      // at opening
  bool clickPlayed = false;  // the older form clicks once
  std::shared_ptr<pf::ScrollView> scroll;
  std::shared_ptr<pf::Sprite> previousArrow, nextArrow;

  // Pages 0 to kStageCount - 1 are the stages'; the current form's last page is the companion's.
  int lastPage() const { return form == Form::Current ? kCompanionPage : kStageCount - 1; }
  bool scrollListener(const pf::ScrollEvent& e);
  void showArrows();
  void onHome();
  void onPlay();
};

inline constexpr float kPageStep = 320;
inline constexpr float kPageTurn = 50;
inline constexpr double kPageScrollMs = 250;

// "new": the browser's group, to be placed by the caller (the hub drops it in).
std::shared_ptr<Browser> make();
// Builds a browser of either form.
std::shared_ptr<Browser> build(Form form);

// k 1 to kStageCount: the click, then stage k's card with a 200 ms fade; kCompanionPage + 1: the
// companion product's page.
void onTouchPlay(int k);
// The companion picture's touch: a lift without movement opens the companion page; a moving touch
// goes to the scroll view.
bool viewFacebookDovrin(const std::shared_ptr<Browser>& browser, const pf::TouchEvent& e);

}  // namespace game::Home::popupRank

namespace game::popup::popupRank {

// "popup.popupRank": the older form's group, to be placed by the caller.
std::shared_ptr<Home::popupRank::Browser> make();

}  // namespace game::popup::popupRank
