#pragma once
// The pixel size of a picture file, read from its header where the format allows.
#include <optional>
#include <string>

#include "platform/files.hpp"
#include "platform/types.hpp"

namespace pf::display {

// Width and height from the file's headers (PNG, JPEG, GIF, BMP) as the decoders read them, without
// decoding its pixels; nothing when the file is missing, in another format or its header is broken or
// cut short. For a GIF: the largest width and height of its logical screen and of every image in it.
std::optional<Point> headerSize(const std::string& file, files::Base base = files::Base::Resource);

// A picture from outside the resource folder (a download) goes to a decoder only when admitted: a
// readable header of one of those formats, at most this many pixels a side.
inline constexpr int kMaxDownloadedSide = 512;
// The header's size when admitted; else nothing and, in why, the reason in a few words, with the size.
std::optional<Point> admittedSize(const std::string& file, files::Base base, std::string* why = nullptr);

// Width and height of the picture file, or nothing when it is missing or unreadable: the header's
// size, else (a format without a readable header) the decoded picture's. Resource files are read once.
std::optional<Point> naturalSize(const std::string& file, files::Base base = files::Base::Resource);

// A mask picture: its size and the box of its pixels that let the masked view show (not black and not
// transparent), both in pixels; an empty box when none does. Nothing when it cannot be read. Read once.
struct MaskArea {
  Point size;
  Bounds lit;
};
std::optional<MaskArea> maskArea(const std::string& file);

}  // namespace pf::display
