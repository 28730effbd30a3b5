#pragma once
// The start-up scene "loading": the maker's logo, the loading screen, the registration of the device
// and the settling of the player record, the settings and the top lists before the home scene.
#include <functional>
#include <memory>
#include <string>

#include "game/global1.hpp"
#include "game/signUp.hpp"
#include "platform/display.hpp"
#include "platform/network.hpp"
#include "platform/scene.hpp"

namespace game {

class Loading : public pf::Scene, public SignUpHost {
 public:
  Loading();

  void create(pf::SceneEvent& event) override;

  // Completion of GetInfo: settles the player record.
  void onRegisterTessivo(const pf::network::Response& response);
  // Settles the settings record with the given name, saves it as "config" and returns it.
  SettingsRecord configs(const std::string& name);
  // 1: fetch the top lists, then go home; anything else: go home now.
  void loadToHome(int mode);
  // Completion of GetTopServer: settles the top lists and goes home.
  void GetTopServer(const pf::network::Response& response);
  // Shows the sign-up form over the loading screen.
  std::function<void()> signUp;
  // The sign-up form that signUp shows.
  std::shared_ptr<SignUpForm> signUpForm;

  // Goes to "Home.Home" ("fade", 200 ms) once per visit of this scene.
  void goHome();

  std::string deviceId;
  std::string getInfoUrl;
  int counter = 2500;
  pf::TimerHandle countdown;

  std::shared_ptr<pf::Image> background;  // "Images/login/bgStage.png"
  std::shared_ptr<pf::Sprite> loading;
  std::shared_ptr<pf::Sprite> loading2;
  std::shared_ptr<pf::Rect> bgLogo;
  std::shared_ptr<pf::Image> logo;

  pf::Group* signUpParent() override { return view.get(); }
  void coverWithLoadingLayer() override;
  const std::string& signUpDeviceId() const override { return deviceId; }
  void settleName(const std::string& name) override { configs(name); }
  void nameSent() override { loadToHome(1); }

 private:
  void tick();
  void showLoadingLayer();
  // Wraps a completion so that it runs only while this visit's view is still up.
  pf::network::Completion whileShown(void (Loading::*fn)(const pf::network::Response&));
  uint64_t visit_ = 0;
  bool wentHome_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // completions hold it weakly
};

}  // namespace game
