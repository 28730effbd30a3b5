#pragma once
// HMAC-SHA256 and standard base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <optional>
#include <string>
#include <string_view>

namespace pf::crypto {

// Starts the crypto library, once, without its error texts: nothing here shows them (network errors
// are reported with curl's own texts), and loaded they stay resident, about 0.5 MB. Runs before any
// other use of the library, curl's included; hmacSha256Hex and the network layer call it.
void startLibrary();

// HMAC-SHA256 of message under key, as 64 hexadecimal digits (upper or lower case letters).
// Callers pass pf::settings::hmacHexUpper() when the digest goes to the services.
std::string hmacSha256Hex(std::string_view key, std::string_view message, bool upper = false);

std::string base64Encode(std::string_view bytes);

// Strict: the length must be a multiple of 4, only alphabet characters, at most two "=" and only at
// the end, unused bits zero. No whitespace is skipped. Empty text decodes to empty bytes.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace pf::crypto
