#pragma once
// The pixel size of a picture file, read from its header where the format allows.
#include <optional>
#include <string>

#include "platform/files.hpp"
#include "platform/types.hpp"

namespace pf::display {

// Width and height from the file's first bytes (PNG, JPEG, GIF, BMP), without decoding its pixels;
// nothing when the file is missing, in another format or its header is broken.
std::optional<Point> headerSize(const std::string& file, files::Base base = files::Base::Resource);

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
