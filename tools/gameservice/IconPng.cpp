#include "tools/gameservice/IconPng.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace gs {
namespace {

std::uint32_t crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::uint32_t adler32(std::string_view bytes) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void chunk(std::string& out, std::string_view type, std::string_view data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body.append(data);
    out += body;
    put32(out, crc32(body));
}

// zlib stream of stored (uncompressed) deflate blocks.
std::string zlibStored(std::string_view raw) {
    std::string out("\x78\x01", 2);
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(n & 0xff));
        out.push_back(static_cast<char>(n >> 8));
        out.push_back(static_cast<char>(~n & 0xff));
        out.push_back(static_cast<char>((~n >> 8) & 0xff));
        out.append(raw.substr(pos, n));
        pos += n;
    } while (pos < raw.size());
    put32(out, adler32(raw));
    return out;
}

}  // namespace

std::string makeIconPng(int index) {
    static constexpr std::array<std::array<unsigned char, 3>, 6> kColours{{
        {230, 80, 120}, {70, 140, 220}, {90, 190, 110}, {240, 170, 50}, {150, 100, 210}, {60, 190, 190}}};
    const auto& colour = kColours[static_cast<std::size_t>(index < 0 ? -index : index) % kColours.size()];
    const int n = kIconSize;
    std::string raw;
    raw.reserve(static_cast<std::size_t>(n) * (1 + 3 * n));
    const double centre = (n - 1) / 2.0, radius = n * 0.42;
    for (int y = 0; y < n; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < n; ++x) {
            const double dx = x - centre, dy = y - centre;
            const bool inside = dx * dx + dy * dy <= radius * radius;
            for (int c = 0; c < 3; ++c) {
                raw.push_back(static_cast<char>(inside ? colour[c] : 245));
            }
        }
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, static_cast<std::uint32_t>(n));
    put32(header, static_cast<std::uint32_t>(n));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    return png;
}

}  // namespace gs
