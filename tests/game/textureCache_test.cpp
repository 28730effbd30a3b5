// Decoded pictures belong to the scenes that show them: after a tour of every stage card and back,
// twice, the renderer holds only what the hub and the current scene use.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "home_support.hpp"
#include "platform/headless.hpp"
#include "platform/scene.hpp"
#include "platform/screenshot.hpp"
#include "testkit/scoped_env.hpp"

using namespace game;
namespace hl = pf::headless;

namespace {

// A picture's file sits in a different field for an Image and a Sprite, hence the cast by kind. A
// set is enough because the same file may be shown by several objects.
std::set<std::string> filesInTree() {
  std::set<std::string> files;
  for (const auto& o : hl::findAll([](const pf::DisplayObject& d) {
         return d.kind == pf::ObjKind::Image || d.kind == pf::ObjKind::Sprite;
       })) {
    files.insert(o->kind == pf::ObjKind::Image ? static_cast<const pf::Image&>(*o).file
                                               : static_cast<const pf::Sprite&>(*o).sheet.file);
  }
  return files;
}

class TextureCache : public homeTest::HubTest {};

}  // namespace

TEST_F(TextureCache, ATourOfEveryCardKeepsOnlyWhatTheHubAndTheCurrentSceneUse) {
  testsupport::TempDir shots;
  for (auto& s : G.results.LstState) s.UnLock = 1;
  ASSERT_TRUE(enterHub());
  size_t afterFirst = 0;
  for (int tour = 1; tour <= 2; ++tour) {
    for (int n = 1; n <= kStageCount; ++n) {
      const std::string s = std::to_string(n);
      pf::scene::gotoScene("Stage" + s + ".Stage" + s + "Intro");
      hl::step(2);
      // The card is drawn while it is showing, so its pictures have been through the renderer
      // before the hub comes back. Without this shot the check below would have nothing to catch.
      ASSERT_TRUE(pf::screenshot(shots.file("card.png")));
      pf::scene::gotoScene("Home.Home");
      hl::step(2);
      ASSERT_TRUE(pf::screenshot(shots.file("hub.png")));
      const auto cached = pf::screenshotCachedPictures();
      const auto inTree = filesInTree();
      // The check runs one way only: a cached file must be in the tree, while a file in the tree
      // need not be cached.
      for (const auto& f : cached) EXPECT_TRUE(inTree.count(f)) << "tour " << tour << ", after card " << n << ": " << f;
    }
    // The first tour sets the baseline. The second must end on the same count, so a cache that
    // grows with each visit fails here.
    if (tour == 1) afterFirst = pf::screenshotCachedPictures().size();
  }
  EXPECT_EQ(pf::screenshotCachedPictures().size(), afterFirst);
}
