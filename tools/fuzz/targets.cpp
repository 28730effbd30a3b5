/*
 * Feeds raw bytes to the game's save and answer readers and to the local service, discarding the
 * results, since only a crash or sanitizer report matters. The runtime, the game's globals and the
 * service are built on first need and kept between inputs, because building them for each would be
 * slow. tearDown ends them, and a later target builds them again.
 */
#include "tools/fuzz/targets.hpp"

#include <memory>
#include <string>

#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/requests.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "tools/gameservice/LocalService.hpp"

namespace fuzz {
namespace {

// Fixed keys of 32 and 128 hexadecimal characters, the lengths Keys::valid demands, so an input
// behaves alike on each run.
const gs::Keys kKeys{"0123456789abcdef0123456789abcdef",
                     "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"
                     "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff",
                     false};

// The service is declared last and so destroyed first, the order tearDown uses too.
struct Shared {
  std::unique_ptr<pf::Runtime> rt;
  std::unique_ptr<gs::LocalService> service;
};
Shared& shared() {
  static Shared s;
  return s;
}

// One headless runtime and the game's globals for every input; the log kept quiet.
void setUp() {
  Shared& s = shared();
  if (!s.rt) {
    pf::setLogCapture(true);
    s.rt = pf::Runtime::create({});
    game::resetGlobal();
    game::G.sorString = kKeys.sorString;
    game::G.chkString = kKeys.chkString;
  }
  // Cleared for each input, or the captured log would grow throughout a long run.
  pf::clearCapturedLog();
}

void readRecords(const game::Json& j) {
  // Whatever parses is also written back, so the writers meet the odd values that the readers
  // accept.
  if (auto r = game::PlayerRecord::fromJson(j)) (void)r->toJson();
  if (auto s = game::SettingsRecord::fromJson(j)) (void)s->toJson();
  if (auto t = game::topServerFromJson(j)) (void)game::topServerToJson(*t);
}

}  // namespace

int saveFile(const uint8_t* data, size_t size) {
  setUp();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (auto j = game::common::decodeSave(bytes)) readRecords(*j);
  if (auto j = pf::json::parse(bytes)) readRecords(*j);
  return 0;
}

int answers(const uint8_t* data, size_t size) {
  setUp();
  pf::network::Response r;
  r.response.assign(reinterpret_cast<const char*>(data), size);
  r.status = 200;
  (void)game::requests::decode(r);
  if (auto p = game::requests::infoAnswer(r, "fuzz-device")) (void)p->toJson();
  if (auto t = game::requests::topServerAnswer(r)) (void)game::topServerToJson(*t);
  return 0;
}

int payload(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Works from its arguments and kKeys alone, so this target skips setUp.
  if (auto d = gs::decodePayload(bytes, kKeys)) (void)d->text.size();
  return 0;
}

int serviceRequest(const uint8_t* data, size_t size) {
  setUp();
  Shared& s = shared();
  if (!s.service) {
    s.service = std::make_unique<gs::LocalService>();
    gs::Options o;
    o.keys = kKeys;
    // A small log keeps memory level over many inputs.
    o.logCapacity = 16;
    s.service->start(o);
  }
  // answerBytes runs the request on this thread without a socket.
  gs::LocalService* service = s.service.get();
  const std::string request(reinterpret_cast<const char*>(data), size);
  (void)service->answerBytes(request);
  // The same request behind a valid request line, so the routing and the signed methods are reached.
  (void)service->answerBytes("GET /MiraluneService.svc/" + request + " HTTP/1.1\r\n\r\n");
  return 0;
}

void tearDown() {
  Shared& s = shared();
  // The service goes first: its thread is joined before the runtime it may log through disappears.
  s.service.reset();
  s.rt.reset();
  pf::setLogCapture(false);
}

}  // namespace fuzz
