#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/font.h"

// Internal to the renderer: the font catalogue file (resources/fonts/catalogue.json).
namespace ui::fonts {

struct CatalogueFace {
  std::string family;
  FontWeight weight = FontWeight::regular;
  bool condensed = false;
  std::string file;
};

//   { "files": ["/path/face.ttf", ...],
//     "system": { "standard" | "rounded" | "monospaced": "Family", ... },
//     "fonts": { "Name": { "family": "...", "weight": "regular" | "medium" | "semibold" | "bold" |
//                          "heavy", "condensed": false, "file": "/path/face.ttf" }, ... } }
// Every member is optional; other members (such as "comment") are ignored.
struct FontCatalogue {
  std::vector<std::string> files;
  std::map<FontDesign, std::string> systemFamilies;  // only the designs the file names
  std::map<std::string, CatalogueFace> faces;
};

// The catalogue, or nullopt with `error` naming the member that is not JSON of the shape above
// (a member of another type, an unknown weight). Never throws.
std::optional<FontCatalogue> parseFontCatalogue(std::string_view text, std::string& error);

}  // namespace ui::fonts
