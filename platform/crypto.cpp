#include "platform/crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstdint>

namespace pf::crypto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // "=" also lands here, so padding outside the places base64Decode sets aside is refused.
    return -1;
}

}  // namespace

void startLibrary() {
    static const bool started = OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr) == 1;
    (void)started;
}

std::string hmacSha256Hex(std::string_view key, std::string_view message, bool upper) {
    startLibrary();
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    static const unsigned char kEmpty = 0;
    const void* keyData = key.empty() ? &kEmpty : static_cast<const void*>(key.data());
    const auto* msgData =
        message.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(message.data());
    if (HMAC(EVP_sha256(), keyData, static_cast<int>(key.size()), msgData, message.size(),
             digest.data(), &length) == nullptr) {
        return {};
    }
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 0x0f]);
    }
    return hex;
}

std::string base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts stop a negative char from sign-extending over the higher bits. "Man" packs to
        // 0x4D616E, which splits into 19, 22, 5 and 46, or "TWFu".
        const std::uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                                (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                                static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // One byte needs two characters, the second padded with zero bits: "M" gives 19 and 16, so
        // "TQ==".
        const std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                                (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = 1;
    // Two is the most that is counted. The first "=" in "A===" therefore goes to sextet and the
    // text is rejected.
    if (padding == 1 && text.size() >= 2 && text[text.size() - 2] == '=') padding = 2;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t pad = last ? padding : 0;
        int s[4];
        for (std::size_t k = 0; k < 4; ++k) {
            if (k >= 4 - pad) {
                s[k] = 0;  // position holds "=", checked below
                continue;
            }
            s[k] = sextet(static_cast<unsigned char>(text[i + k]));
            if (s[k] < 0) return std::nullopt;
        }
        const std::uint32_t v = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
        out.push_back(static_cast<char>((v >> 16) & 0xff));
        if (pad < 2) out.push_back(static_cast<char>((v >> 8) & 0xff));
        if (pad < 1) out.push_back(static_cast<char>(v & 0xff));
        // Unused bits under the padding must be zero, or two texts would give the same bytes.
        if (pad == 2 && (v & 0xffff) != 0) return std::nullopt;
        // "TWF=" leaves 0x40 in the low byte and is refused, while "TWE=" leaves 0 and gives "Ma".
        // Bytes already appended to out are discarded with the refusal.
        if (pad == 1 && (v & 0xff) != 0) return std::nullopt;
    }
    return out;
}

}  // namespace pf::crypto
