#pragma once
// The home scene "Home.Home": the hub of the game. Three swipe pages of six stage slots (a lock, or the
// stage's button that opens its intro), the name plate, the rank, Facebook and settings buttons, the
// other-games picture, the theme music once per build, and the device report on every entry. It puts
// G.unlockOneLevel in place, through which the win popup opens the next stage.
#include <array>
#include <memory>

#include "game/Home/HomeGui.hpp"
#include "game/global1.hpp"
#include "game/ui.hpp"
#include "platform/display.hpp"
#include "platform/network.hpp"
#include "platform/scene.hpp"
#include "platform/scrollview.hpp"
#include "platform/social.hpp"

namespace game::Home {

inline constexpr int kLastPage = kPages - 1;
inline constexpr float kPageStep = 300;
inline constexpr float kPageTurn = 50;   // a drag further than this turns the page
inline constexpr double kPageScrollMs = 250;
inline constexpr double kDropInMs = 200;

class Home : public pf::Scene {
 public:
  void create(pf::SceneEvent& event) override;
  void enter(pf::SceneEvent& event) override;

  // Starts stage s (1 to 18): the click on the first start made with sound on, curStage, its intro.
  void onTouchPlay(int s);
  // Opens stage s in G.results, saves "dataSave" and puts the stage's button in place of its lock.
  void unlockOneLevel(int s);
  // The rank button: popBanner, GetTopServer (device, 1, 1).
  void viewRank();
  // The settings button: popBanner, the settings popup dropped in.
  void setting();
  // The Facebook button's release: popBanner, then login when not logged in, else logout.
  void onFbButtonClick(const pf::TouchEvent& e);
  // Touch handler of the other-games picture.
  bool onTouchMoreGame(const pf::TouchEvent& e);
  // Drops in the share panel; no control of the hub calls it.
  void shareFacebook();
  // The scroll view's listener: paging, and the arrows made afresh.
  bool scrollListener(const pf::ScrollEvent& e);

  // Completion of the hub's GetTopServer; touches only G and the save files, so it may arrive while
  // another scene is current or after the hub is gone.
  static void GetTopServer(const pf::network::Response& response);
  // Facebook events of the hub's login and logout: isLogIn follows the session, a logout shows the
  // alert "Signed out facebook", and every session event saves "config"; other events are ignored.
  static void listener(const pf::social::SocialEvent& e);

  // Scene state, kept while the scene lives.
  int page = 0;
  std::array<std::shared_ptr<ui::Button>, kStageCount> slots;  // slot k - 1: lock or stage button of stage k
  std::array<bool, kStageCount> slotOpen{};
  std::array<std::shared_ptr<pf::Group>, kPages> pages;
  std::shared_ptr<pf::Sprite> nextArrow, previousArrow;
  float dragStart = 0;
  bool startClick = false;
  std::shared_ptr<pf::ScrollView> scrollView;
  std::shared_ptr<pf::Text> nameText;
  HomeGui gui;

 private:
  void putButton(int s, bool open);
  void makeArrows();
  void scrollToPage();
};

// The hub's scene object, or null when it is not registered.
std::shared_ptr<Home> hub();

}  // namespace game::Home
