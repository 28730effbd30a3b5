#pragma once
// A picture of the current frame: the display tree drawn by the desktop renderer into a PNG, with
// SDL's software renderer at the runtime's pixel size. Needs no window or display.
#include <set>
#include <string>

namespace pf {

// Writes the PNG (its folder is made when missing); false, with one log line, when it cannot.
bool screenshot(const std::string& path);

// The picture files the screenshot renderer of this runtime holds decoded.
std::set<std::string> screenshotCachedPictures();

}  // namespace pf
