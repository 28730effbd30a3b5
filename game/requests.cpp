#include "game/requests.hpp"

#include <charconv>
#include <cmath>

#include "game/common.hpp"
#include "platform/log.hpp"
#include "platform/system.hpp"
#include "platform/timer.hpp"

namespace game::requests {

std::string number(double v) {
  // Whole values print without a fraction: 3.0 gives 3, while 12.5 stays 12.5. The bound lies
  // below 2^53, so the cast to long long is exact.
  if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < 9.0e15) {
    return std::to_string(static_cast<long long>(v));
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string join(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '|';
    out += fields[i];
  }
  return out;
}

std::string gameAddress(std::string_view method, std::string_view text) {
  return "http://" + G.ip + ":" + G.port + G.url + std::string(method) + "/" + common::cipherText(text);
}

std::string makerAddress(std::string_view method, std::string_view text) {
  return G.zethBank + "ZethBankSv.svc/" + std::string(method) + "/" + common::cipherText(text);
}

std::string getInfoText(const std::string& deviceId) { return deviceId; }

std::string setNameText(const std::string& deviceId, const std::string& name) { return join({deviceId, name}); }

std::string sentResultRestoreText(const std::string& deviceId, const PlayerRecord& saved) {
  std::vector<std::string> fields{deviceId};
  for (const StageState& s : saved.LstState) {
    // Stages not unlocked are skipped; with only stage 2 unlocked, at 3 stars and 12.5 points, the
    // text is id|2|3|12.5.
    if (s.UnLock != 1) continue;
    fields.push_back(number(s.StateId));
    fields.push_back(number(s.Star));
    fields.push_back(number(s.Point));
  }
  return join(fields);
}

std::string sentResultText(const std::string& deviceId, int stage, double value, int stars) {
  return join({deviceId, number(stage), number(value), number(stars)});
}

std::string getTopServerText(const std::string& deviceId, int first, int second) {
  return join({deviceId, number(first), number(second)});
}

std::string userDeviceText(const std::string& deviceId, const std::string& model) {
  // The id goes out reversed here: abc becomes cba.
  return join({std::string(deviceId.rbegin(), deviceId.rend()), "7", G.Publisher, model});
}

std::string getMoreGameText() { return G.Publisher; }

void send(const std::string& address, pf::network::Completion done) {
  // The device identifier a request carries is on disk before the request leaves.
  pf::system::keepDeviceId();
  auto shared = std::make_shared<pf::network::Completion>(std::move(done));
  if (pf::network::request(address, [shared](const pf::network::Response& r) {
        if (*shared) (*shared)(r);
      })) {
    return;
  }
  pf::log("request refused: not a web address");
  pf::timer::performWithDelay(pf::Owner{}, 0, [shared, address](const pf::TimerEvent&) {
    pf::network::Response r;
    r.isError = true;
    r.url = address;
    r.errorText = "refused";
    if (*shared) (*shared)(r);
  });
}

std::optional<Json> decode(const pf::network::Response& r) {
  if (r.isError) return std::nullopt;
  return pf::json::parse(r.response);
}

std::optional<PlayerRecord> infoAnswer(const pf::network::Response& r, const std::string& deviceId) {
  auto j = decode(r);
  if (!j) return std::nullopt;
  // An answer is taken whole or not at all: a broken one falls back to the save file, which loses nothing.
  if (!PlayerRecord::wellFormed(*j)) return std::nullopt;
  auto rec = PlayerRecord::fromJson(*j);
  // An answer for another device is refused, as is one without a UUID, whatever value fromJson
  // leaves in the field.
  if (!rec || !j->contains("UUID") || rec->UUID != deviceId) return std::nullopt;
  return rec;
}

std::optional<TopServer> topServerAnswer(const pf::network::Response& r) {
  auto j = decode(r);
  if (!j) return std::nullopt;
  return topServerFromJson(*j);
}

}  // namespace game::requests
