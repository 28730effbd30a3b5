// Makers of the generator's output files, one per recipe kind family.
#pragma once

#include "tools/assetgen/recipe.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// Each writes `target` (through a temporary file, so a broken run never leaves half a file) and
// returns an empty text, or the reason it failed.
std::string makePicture(const Recipe& r, const std::filesystem::path& target);
std::string makeSound(const Recipe& r, const std::filesystem::path& target);
void closeFonts();  // before TTF_Quit

// Sound synthesis and encoding, apart so that they can be measured alone.
constexpr int kSampleRate = 44100;
std::vector<float> synthesise(const Recipe& r);
std::string encodeMp3(const std::vector<float>& samples, std::vector<unsigned char>& out);

// Writes bytes to `target` through a temporary file beside it.
std::string writeFileAtomic(const std::filesystem::path& target, std::string_view bytes);
std::string writeFileAtomic(const std::filesystem::path& target, const std::vector<unsigned char>& bytes);

}  // namespace assetgen
