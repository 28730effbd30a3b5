#pragma once
// Reads a game-service address the game built back into its method and payload text, and checks the
// payload's signature.
#include <optional>
#include <string>

#include "game/common.hpp"
#include "game/global1.hpp"
#include "platform/crypto.hpp"
#include "platform/settings.hpp"

namespace testsupport {

struct ServiceAddress {
  std::string method;
  std::optional<std::string> text;  // the payload's fields joined by "|", when it decodes
  bool signatureOk = false;
};

inline ServiceAddress decodeServiceAddress(const std::string& url) {
  ServiceAddress r;
  const std::string marker = "/MiraluneService.svc/";
  auto at = url.find(marker);
  if (at == std::string::npos) return r;
  auto rest = url.substr(at + marker.size());
  auto slash = rest.find('/');
  r.method = rest.substr(0, slash);
  if (slash == std::string::npos) return r;
  auto bytes = pf::crypto::base64Decode(rest.substr(slash + 1));
  if (!bytes) return r;
  std::string s = game::common::xorString(*bytes, game::G.sorString);
  auto sep = s.rfind("@$@");
  if (sep == std::string::npos) return r;
  r.text = s.substr(0, sep);
  r.signatureOk =
      s.substr(sep + 3) == pf::crypto::hmacSha256Hex(*r.text + game::G.chkString, *r.text, pf::settings::hmacHexUpper());
  return r;
}

}  // namespace testsupport
