#pragma once
// App-wide tables made at start, before G: the folders used for files and the run-time flags.
#include <string>

namespace game::global {

struct Path {
  std::string assetUpdate;               // the documents folder, where every save file lives
  std::string imageGUI = "images/gui/";  // folder prefix of the message bubble's default pictures
};

struct Var {
  bool isTyping = false;  // the text box is taking text
};

extern Path path;
extern Var var;

// Makes both tables afresh (the documents folder as the files service names it now).
void reset();

}  // namespace game::global
