// The win popup's upload against a misbehaving service: whatever the service does, the popup ends with
// its strip of top names drawn once and the result saved.
#include <gtest/gtest.h>

#include "game/popup/popupWin.hpp"
#include "platform/network.hpp"
#include "support/fault_server.hpp"
#include "support/popup_harness.hpp"

using namespace game;
using testsupport::Fault;

namespace {

class WinUploadFaults : public popuptest::PopupTest {};

TEST_F(WinUploadFaults, TheStripIsDrawnOnceWhateverTheServiceDoes) {
  pf::network::Limits l;
  l.connectTimeoutMs = 1000;
  l.totalTimeoutMs = 1500;
  pf::network::setLimits(l);
  realNetwork = true;
  G.ip = testsupport::loopbackAddress();
  const Fault faults[] = {Fault::Never,        Fault::ByteASecond,  Fault::Garbage, Fault::HugeWithLength,
                          Fault::HugeWithoutLength, Fault::CloseMidBody, Fault::Error500};
  int stage = 1;
  for (Fault fault : faults) {
    SCOPED_TRACE(static_cast<int>(fault));
    testsupport::FaultServer server(fault);
    G.port = std::to_string(server.port());
    G.results.LstState[static_cast<size_t>(stage - 1)].Point = 0;
    auto g = play->openWin(stage, 30 + stage, 2, {24, 28, 32, 36, 40});
    // The upload and the top lists, each within its time-out, then the strip.
    ASSERT_TRUE(runUntilReal([&] { return countNamed(g, "winTopThree") == 1 && pf::network::pending() == 0; }, 8000));
    runUntilReal([] { return false; }, 200);
    EXPECT_EQ(countNamed(g, "winTopThree"), 1);
    auto saved = common::load("dataSave");
    ASSERT_TRUE(saved);
    EXPECT_EQ(PlayerRecord::fromJson(*saved)->LstState[static_cast<size_t>(stage - 1)].Point, 30 + stage);
    g->removeSelf();
    stage = stage % 4 + 1;
  }
}

}  // namespace
