#include "game/signUp.hpp"

#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/requests.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"

namespace game {
namespace {
std::shared_ptr<pf::Image> picture(pf::Group* parent, const char* file, float w, float h, float x, float y,
                                   const char* name) {
  auto img = pf::display::newImage(parent, file, w, h);
  img->x = x;
  img->y = y;
  img->name = name;
  return img;
}
}  // namespace

void SignUpForm::doSignUp() {
  if (!scene_.signUpParent()) return;
  shown_ = true;
  finishing = false;
  loggingIn_ = false;
  setNameDone_ = false;
  meRequest_ = 0;

  // Callbacks hold the form weakly: the platform may keep them longer than the scene object lives.
  std::weak_ptr<SignUpForm> weak = weak_from_this();
  form = pf::display::newGroup(scene_.signUpParent());
  form->name = "signUpForm";
  pf::Group* g = form.get();
  background = picture(g, "Images/login/bg.png", 320, 480, 160, 160, "signUpBackground");
  avatar = picture(g, "Images/gui/pauseAva.png", 150, 150, 160, 100, "signUpAvatar");
  nameLabel = picture(g, "Images/login/name.png", 200, 40, 160, 200, "signUpNameLabel");

  boxTen = kTextInput::make({.text = "Welcome",
                             .fn = "Images/login/textbox.png",
                             .w = 200,
                             .h = 40,
                             .font = "native.systemFont",
                             .fontSize = 16,
                             .fontColor = {87, 59, 48, 230},
                             .align = "left",
                             .isSecure = false,
                             .onInputBegan =
                                 [weak](const kTextInput::OpenField& open) {
                                   if (auto self = weak.lock()) self->onInputBegan(open);
                                 },
                             .onInputEnded =
                                 [weak](const std::string& text) {
                                   if (auto self = weak.lock()) self->onInputEnded(text);
                                 }});
  boxTen->name = "boxTen";
  boxTen->x = 160;
  boxTen->y = 250;
  form->insert(boxTen);

  facebookPanel = picture(g, "Images/login/bgFb.png", 270, 150, 160, 400, "signUpFacebookPanel");
  facebookButton = picture(g, "Images/gui/facebook.png", 70, 70, 160, 420, "facebookButton");
  facebookAnswers = true;
  facebookButton->onTap = [weak](const pf::TapEvent& e) {
    auto self = weak.lock();
    return self ? self->onFacebookButtonTap(e) : true;
  };
}

void SignUpForm::onInputBegan(const kTextInput::OpenField& openField) {
  if (!boxTen || !form) return;
  boxTen->text = "";
  pf::Point origin = form->localToContent(0, 0);
  openField(origin.x, origin.y);
}

// `finishing` is set before the request goes out, so a second end of input or a late Facebook
// answer cannot send another name. The typed name is kept only in G.configs here; onSetName copies
// it into the player record. The form is made transparent, not removed.
void SignUpForm::onInputEnded(const std::string& text) {
  if (!shown_ || finishing) return;
  finishing = true;
  G.configs.name = text;
  form->alpha = 0;
  sendName(text);
}

bool SignUpForm::onFacebookButtonTap(const pf::TapEvent&) {
  if (!facebookAnswers || finishing) return true;
  scene_.coverWithLoadingLayer();
  facebookAnswers = false;
  loggingIn_ = true;
  pf::social::login(pf::settings::fbAppId(), {"publish_stream"},
                    [weak = weak_from_this()](const pf::social::SocialEvent& e) {
                      if (auto self = weak.lock()) self->listener(e);
                    });
  return true;
}

// The login state is cleared before the form is checked, so late events of the failed login are
// ignored even when there is no form left to show.
void SignUpForm::giveFormBack() {
  loggingIn_ = false;
  meRequest_ = 0;
  if (!form || form->isRemoved()) return;
  form->toFront();
  facebookAnswers = true;
}

void SignUpForm::listener(const pf::social::SocialEvent& event) {
  // Events of the hub's later logins and requests are none of the form's business.
  if (!shown_ || !loggingIn_ || finishing) return;
  if (event.type == "session") {
    if (event.phase == "login") {
      G.configs.isLogIn = true;
      meRequest_ = pf::social::request("me", "GET");
      // Keep what a stored settings record holds: only its login state changes now.
      auto stored = common::load("config");
      auto rec = stored ? SettingsRecord::fromJson(*stored) : std::nullopt;
      if (rec) {
        rec->isLogIn = true;
        common::save("config", rec->toJson());
      } else {
        common::save("config", G.configs.toJson());
      }
    } else if (event.phase == "loginFailed" || event.phase == "loginCancelled") {
      pf::log("Facebook login " + event.phase + ": the sign-up form is shown again");
      giveFormBack();
    }
    return;
  }
  if (event.type != "request" || event.requestId != meRequest_) return;
  std::optional<pf::json::Json> me;
  if (!event.isError) me = pf::json::parse(event.response);
  std::optional<std::string> name = me ? pf::json::getString(*me, "name") : std::nullopt;
  if (!name || name->empty()) {
    pf::log("Facebook \"me\" gave no usable name: the sign-up form is shown again");
    giveFormBack();
    return;
  }
  const std::string fbName = *name;
  finishing = true;
  loggingIn_ = false;
  scene_.coverWithLoadingLayer();
  boxTen->closeField();  // a field still open over the form goes with it
  form->removeSelf();
  G.configs.name = fbName;
  G.results.UserName = fbName;
  G.results.hasUserName = true;
  scene_.settleName(fbName);
  sendName(fbName);
}

void SignUpForm::sendName(const std::string& name) {
  requests::send(requests::gameAddress("SetName", requests::setNameText(scene_.signUpDeviceId(), name)),
                 [weak = weak_from_this()](const pf::network::Response& r) {
                   if (auto self = weak.lock()) self->onSetName(r);
                 });
}

void SignUpForm::onSetName(const pf::network::Response&) {
  if (setNameDone_ || !scene_.signUpParent()) return;
  setNameDone_ = true;
  G.results.UserName = G.configs.name;
  G.results.hasUserName = true;
  common::save("dataSave", G.results.toJson());
  scene_.settleName(G.results.UserName);
  scene_.nameSent();
}

}  // namespace game
