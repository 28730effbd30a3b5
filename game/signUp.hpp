#pragma once
// The sign-up form of the start-up scene: over the loading screen, a name box and a Facebook button.
// Either way the name goes to the game service (SetName), into the player record and the settings,
// and the scene goes on home through its configs and loadToHome (1).
#include <cstdint>
#include <memory>
#include <string>

#include "game/kTextInput.hpp"
#include "platform/display.hpp"
#include "platform/network.hpp"
#include "platform/social.hpp"

namespace game {

// What the form needs of the scene it stands over (the loading scene).
class SignUpHost {
 public:
  // The scene's view, or null once it is gone.
  virtual pf::Group* signUpParent() = 0;
  // Puts the loading screen's pieces back over the form.
  virtual void coverWithLoadingLayer() = 0;
  virtual const std::string& signUpDeviceId() const = 0;
  // The name is settled: into the settings record, saved.
  virtual void settleName(const std::string& name) = 0;
  // SetName has answered: the scene goes on home.
  virtual void nameSent() = 0;

 protected:
  ~SignUpHost() = default;
};

class SignUpForm : public std::enable_shared_from_this<SignUpForm> {
 public:
  explicit SignUpForm(SignUpHost& scene) : scene_(scene) {}

  // Builds the form and puts it on top of the scene's view (signUp of the scene calls it).
  void doSignUp();

  // Name box callbacks.
  void onInputBegan(const kTextInput::OpenField& openField);
  void onInputEnded(const std::string& text);
  // The Facebook button's tap handler.
  bool onFacebookButtonTap(const pf::TapEvent& event);
  // Events of the Facebook login and of the graph request "me".
  void listener(const pf::social::SocialEvent& event);
  // Completion of SetName (read the same with or without a network error).
  void onSetName(const pf::network::Response& response);

  std::shared_ptr<pf::Group> form;
  std::shared_ptr<pf::Image> background, avatar, nameLabel, facebookPanel, facebookButton;
  std::shared_ptr<kTextInput::TextBox> boxTen;

  // The Facebook button answers taps.
  bool facebookAnswers = false;
  // A way of finishing (a submitted name or Facebook's name) has begun; the other is ignored.
  bool finishing = false;

 private:
  void sendName(const std::string& name);
  // A failed, cancelled or nameless Facebook sign-up: the form comes back above the loading screen.
  void giveFormBack();

  SignUpHost& scene_;
  bool shown_ = false;
  bool loggingIn_ = false;
  bool setNameDone_ = false;
  uint64_t meRequest_ = 0;
};

}  // namespace game
