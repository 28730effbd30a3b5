#pragma once
// The pixel size of a picture in the resource folder, read once per file.
#include <optional>
#include <string>

#include "platform/files.hpp"
#include "platform/types.hpp"

namespace pf::display {

// Width and height of the picture file, or nothing when it is missing or unreadable.
std::optional<Point> naturalSize(const std::string& file, files::Base base = files::Base::Resource);

}  // namespace pf::display
