#pragma once
// Small square icons for the other-games list, drawn and PNG-encoded here.
#include <string>

namespace gs {

inline constexpr int kIconSize = 100;
// A PNG of kIconSize × kIconSize: a disc in a colour of its own for each index, on a pale ground.
std::string makeIconPng(int index);

}  // namespace gs
