// The sign-up form over the loading screen: typed names, the Facebook path and its failures, and a
// whole first start against the local game service.
#include <chrono>
#include <functional>
#include <thread>

#include "game/global.hpp"
#include "game/kTextInput.hpp"
#include "game/signUp.hpp"
#include "platform/social.hpp"
#include "platform/textfield.hpp"
#include "support/startup.hpp"
#include "tools/gameservice/LocalService.hpp"

namespace {

using game::G;
using game::Json;
using startup::kDevice;

class SignUpTest : public startup::StartupTest {
 protected:
  // Starts the game with the real sign-up form and runs until it shows.
  void startToForm() {
    // start() comes first because the hook is set on the loading object, and the frames run after
    // that, so the hook is in place when sign-up is reached. The counter shows that sign-up is
    // asked for exactly once per start.
    start();
    loading->signUp = [this] {
      ++signUps;
      loading->signUpForm->doSignUp();
    };
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(signUps, 1);
    form = loading->signUpForm.get();
    ASSERT_TRUE(form->form);
  }

  // The scene name alone is not enough: the change to the home scene must also have ended.
  bool home() const { return pf::scene::getCurrentSceneName() == "Home.Home" && !pf::scene::isChanging(); }
  bool runHome(int frames = 300) {
    return pf::headless::runUntil([&] { return home(); }, frames);
  }

  // Taps the name box and waits for the field it opens.
  std::shared_ptr<pf::TextField> openBox() {
    pf::headless::tapObject(form->boxTen->background);
    pf::headless::step(2);
    return form->boxTen->textF;
  }
  void typeAndSubmit(const std::string& name) {
    auto field = openBox();
    ASSERT_TRUE(field);
    pf::textfield::typeText(field, name);
    pf::textfield::submit(field);
    pf::headless::step(2);
  }
  void tapFacebook() {
    pf::headless::tapObject(form->facebookButton);
    pf::headless::step(2);
  }
  // The form is up and answers: it is above the loading layer and not hidden.
  bool formOnTop() const {
    // Children are drawn in order, so the last index is the top one: with 5 children that is 4.
    // Alpha is checked too, because a submitted form is hidden by alpha 0.
    auto* view = loading->view.get();
    return form->form->parent() == view && view->indexOf(form->form.get()) == int(view->numChildren()) - 1 &&
           form->form->alpha > 0;
  }
  std::string savedName(const char* file, const char* key) {
    auto j = this->file(file);
    return j && j->contains(key) && (*j)[key].is_string() ? (*j)[key].get<std::string>() : "<none>";
  }

  // Not owned: it points into loading->signUpForm. startToForm() sets it again on each start, so a
  // pointer from an earlier start must not be used.
  game::SignUpForm* form = nullptr;
};

}  // namespace

TEST_F(SignUpTest, FormShowsItsPicturesAndWelcome) {
  startToForm();
  struct Row {
    std::shared_ptr<pf::Image> img;
    const char* file;
    float w, h, x, y;
  };
  for (const auto& r : std::vector<Row>{{form->background, "Images/login/bg.png", 320, 480, 160, 160},
                                        {form->avatar, "Images/gui/pauseAva.png", 150, 150, 160, 100},
                                        {form->nameLabel, "Images/login/name.png", 200, 40, 160, 200},
                                        {form->facebookPanel, "Images/login/bgFb.png", 270, 150, 160, 400},
                                        {form->facebookButton, "Images/gui/facebook.png", 70, 70, 160, 420}}) {
    EXPECT_EQ(r.img->file, r.file);
    auto i = pf::headless::info(*r.img);
    EXPECT_FLOAT_EQ(i.width, r.w) << r.file;
    EXPECT_FLOAT_EQ(i.height, r.h) << r.file;
    EXPECT_FLOAT_EQ(i.position.x, r.x) << r.file;
    EXPECT_FLOAT_EQ(i.position.y, r.y) << r.file;
  }
  EXPECT_EQ(form->boxTen->background->file, "Images/login/textbox.png");
  EXPECT_FLOAT_EQ(pf::headless::info(*form->boxTen).position.y, 250);
  EXPECT_EQ(form->boxTen->label->text(), "Welcome");
  EXPECT_TRUE(formOnTop());
}

TEST_F(SignUpTest, TypedNameGoesHomeWithoutANetwork) {
  startToForm();
  auto field = openBox();
  ASSERT_TRUE(field);
  EXPECT_EQ(field->text(), "");  // not "Welcome"
  pf::textfield::typeText(field, "Mira");
  pf::textfield::submit(field);
  pf::headless::step(2);
  // Submitting hides the form through alpha within two frames, before the wait for the home scene
  // begins.
  EXPECT_FLOAT_EQ(form->form->alpha, 0);
  EXPECT_EQ(G.configs.name, "Mira");
  auto sets = sentOf("SetName");
  ASSERT_EQ(sets.size(), 1u);
  // The request text is the device and the name joined by "|", so this one ends in "|Mira".
  EXPECT_EQ(sets[0].text, std::string(kDevice) + "|Mira");
  ASSERT_TRUE(runHome());
  // The name ends up in both saved files and in the globals, and all of these must agree.
  EXPECT_EQ(savedName("dataSave", "UserName"), "Mira");
  EXPECT_EQ(savedName("config", "name"), "Mira");
  EXPECT_EQ(G.results.UserName, "Mira");
  EXPECT_EQ(sentOf("GetTopServer").size(), 1u);
}

TEST_F(SignUpTest, EmptyNameIsTaken) {
  startToForm();
  typeAndSubmit("");
  ASSERT_TRUE(runHome());
  EXPECT_EQ(savedName("dataSave", "UserName"), "");
  EXPECT_EQ(savedName("config", "name"), "");
  EXPECT_EQ(sentOf("SetName").at(0).text, std::string(kDevice) + "|");
}

TEST_F(SignUpTest, FieldEndedWithoutSubmitSendsNothing) {
  startToForm();
  auto field = openBox();
  ASSERT_TRUE(field);
  pf::textfield::typeText(field, "Half");
  pf::headless::step(2);
  // Taking the focus away ends the typing without a submit. The 40 frames give a wrongly sent
  // request time to appear before the check.
  pf::textfield::setKeyboardFocus(nullptr);
  pf::headless::step(40);
  EXPECT_TRUE(sentOf("SetName").empty());
  EXPECT_TRUE(formOnTop());
  EXPECT_EQ(form->boxTen->label->text(), "Half");
  // The box opens a second time after the abandoned entry, and the saved name is "Whole" with
  // nothing of "Half" left in it.
  typeAndSubmit("Whole");
  ASSERT_TRUE(runHome());
  EXPECT_EQ(savedName("dataSave", "UserName"), "Whole");
}

TEST_F(SignUpTest, FacebookSignUpKeepsTheStoredSettingsAndLogsIn) {
  // The stored record differs from a new one in two ways: music is off, and there is a key of its
  // own, "extra". Both must survive, which shows that the sign-up changes the stored record and
  // does not write a new one over it.
  Json stored = game::SettingsRecord::makeNew("old").toJson();
  stored["music"] = false;
  stored["extra"] = "kept";
  preSave("config", stored);
  startToForm();
  // Queued before the tap, so the answer is ready when the login goes on to ask for "me".
  pf::social::queueAnswer("me", R"({"id": "7", "name": "Fb Person"})");
  auto field = openBox();  // a field left open goes with the form
  ASSERT_TRUE(field);
  tapFacebook();
  // The loading layer covers the form while the login runs.
  EXPECT_FALSE(formOnTop());
  auto* view = loading->view.get();
  EXPECT_EQ(view->indexOf(loading->loading2.get()), int(view->numChildren()) - 1);
  // Calls are recorded in order, so the login must be the first one.
  const auto& calls = pf::social::calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].kind, "login");
  EXPECT_EQ(calls[0].appId, pf::settings::fbAppId());
  EXPECT_EQ(calls[0].permissions, std::vector<std::string>{"publish_stream"});
  ASSERT_TRUE(runHome());
  EXPECT_TRUE(form->form->isRemoved());
  auto config = file("config");
  ASSERT_TRUE(config);
  EXPECT_EQ((*config)["isLogIn"], true);
  EXPECT_EQ((*config)["name"], "Fb Person");
  EXPECT_EQ((*config)["music"], false);
  EXPECT_EQ((*config)["extra"], "kept");
  EXPECT_EQ(savedName("dataSave", "UserName"), "Fb Person");
  auto sets = sentOf("SetName");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].text, std::string(kDevice) + "|Fb Person");
  // The field was never submitted, yet it goes too, and the typing flag is cleared with it.
  EXPECT_TRUE(field->isRemoved());
  EXPECT_FALSE(game::global::var.isTyping);
}

// Each row makes one step of the Facebook path fail: the login itself, the "me" request, or the
// use of its answer. In every case no name may be sent and the player must be back at a working
// form on the loading scene.
TEST_F(SignUpTest, FailedFacebookSignUpsGiveTheFormBack) {
  struct Row {
    std::string name;
    // Queues the outcome for one attempt, so it is run again before the second tap.
    std::function<void()> script;
  };
  const std::vector<Row> rows = {
      {"login failed", [] { pf::social::queueLoginOutcome(pf::social::Outcome::Failed); }},
      {"login cancelled", [] { pf::social::queueLoginOutcome(pf::social::Outcome::Cancelled); }},
      {"me answers an error", [] { pf::social::queueAnswer("me", "", true); }},
      {"me does not decode", [] { pf::social::queueAnswer("me", "<html>"); }},
      {"me holds no name", [] { pf::social::queueAnswer("me", R"({"id": "7"})"); }},
      {"me holds a number for a name", [] { pf::social::queueAnswer("me", R"({"id": "7", "name": 12})"); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row needs a clean state: startToForm() expects signUps to be 1, and the login count
    // below expects just this row's two taps.
    fresh();
    startToForm();
    r.script();
    tapFacebook();
    pf::headless::step(10);
    EXPECT_TRUE(formOnTop());
    EXPECT_TRUE(form->facebookAnswers);
    EXPECT_TRUE(sentOf("SetName").empty());
    EXPECT_EQ(pf::scene::getCurrentSceneName(), "loading");
    // The Facebook button answers again...
    size_t logins = 0;
    pf::headless::step(15);
    r.script();
    tapFacebook();
    for (const auto& c : pf::social::calls()) logins += c.kind == "login";
    // One login for the failed tap and one for the second. A count of 1 would mean that the button
    // stayed dead after the failure.
    EXPECT_EQ(logins, 2u);
    pf::headless::step(30);
    EXPECT_TRUE(formOnTop());
    // ...and the name box still works.
    typeAndSubmit("Typed");
    ASSERT_TRUE(runHome());
    EXPECT_EQ(savedName("dataSave", "UserName"), "Typed");
  }
}

TEST_F(SignUpTest, TwoWaysOfFinishingGoHomeOnce) {
  // The field opened before the Facebook tap stays above the loading layer and can still be submitted
  // while the login runs: whichever way finishes first wins, the other is ignored.
  for (int wait = 0; wait < 4; ++wait) {
    // The wait moves the submit along: it comes 1, 2, 3 or 4 frames after the end of the tap, so
    // it meets the running login at different points.
    SCOPED_TRACE(wait);
    fresh();
    startToForm();
    auto field = openBox();
    ASSERT_TRUE(field);
    pf::textfield::typeText(field, "Typed");
    pf::headless::step(30);
    int homes = 0;
    // Steps one frame at a time and counts the frames in which the scene turns into the home
    // scene. Looking just at the final scene would miss a second arrival.
    auto stepCounting = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        bool before = pf::scene::getCurrentSceneName() == "Home.Home";
        pf::headless::step();
        homes += !before && pf::scene::getCurrentSceneName() == "Home.Home";
      }
    };
    // The tap is sent as separate touches so that the frame between them is counted and the
    // distance to the submit is known exactly.
    auto at = pf::headless::centreOf(form->facebookButton);
    pf::headless::touch(1, "began", at.x, at.y);
    stepCounting(1);
    pf::headless::touch(1, "ended", at.x, at.y);
    stepCounting(1 + wait);
    pf::textfield::submit(field);
    stepCounting(300);
    EXPECT_EQ(homes, 1);
    auto sets = sentOf("SetName");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sentOf("GetTopServer").size(), 1u);
    // Either way may win, so no fixed name is expected. What must hold is that the one name sent
    // is also the one in both files.
    EXPECT_EQ(std::string(kDevice) + "|" + savedName("dataSave", "UserName"), sets[0].text);
    EXPECT_EQ(savedName("config", "name"), savedName("dataSave", "UserName"));
    EXPECT_TRUE(field->isRemoved());  // no field is left over the home scene
    EXPECT_FALSE(game::global::var.isTyping);
  }
}

// A whole first start over loopback HTTP against the local game service.
TEST_F(SignUpTest, FirstStartAgainstTheLocalService) {
  gs::LocalService service;
  auto ports = service.start({});
  ASSERT_TRUE(ports);
  // The address, the port and the switch to the real network are set before start(), because the
  // first request, GetInfo, goes out before the form shows.
  pf::settings::setOverride("ip", "127.0.0.1");
  game::setPortOverride(std::to_string(ports->game));
  useRealNetwork = true;
  start();
  loading->signUp = [this] {
    ++signUps;
    loading->signUpForm->doSignUp();
  };
  // Answers come over real sockets: frames are stepped with short waits until they arrive.
  auto runReal = [](const std::function<bool()>& pred) {
    // The limit is in real time, not frames: headless frames can run far faster than a socket
    // answers. The short sleep is taken just while a request is pending, so other frames lose no
    // time.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pred() && std::chrono::steady_clock::now() < until) {
      pf::headless::step();
      if (pf::network::pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, so a condition that came true in the last step before the limit still
    // counts.
    return pred();
  };
  ASSERT_TRUE(runReal([&] { return signUps > 0; }));
  ASSERT_EQ(signUps, 1);
  form = loading->signUpForm.get();
  typeAndSubmit("Lune");
  ASSERT_TRUE(runReal([&] { return home(); }));
  auto got = service.requests();
  std::vector<std::string> methods;
  for (const auto& r : got) methods.push_back(r.method);
  // The order matters: GetInfo during loading, SetName after the submit, then GetTopServer on the
  // way home.
  EXPECT_EQ(methods, (std::vector<std::string>{"GetInfo", "SetName", "GetTopServer"}));
  for (const auto& r : got) {
    EXPECT_TRUE(r.signatureOk) << r.method;
    if (r.method == "SetName") {
      // The service sees two separate fields where the other tests see one text joined by "|".
      EXPECT_EQ(r.fields, (std::vector<std::string>{kDevice, "Lune"}));
    }
  }
  EXPECT_EQ(savedName("dataSave", "UserName"), "Lune");
  EXPECT_EQ(savedName("config", "name"), "Lune");
  EXPECT_EQ(G.topServer.size(), 18u);
  service.stop();
}
