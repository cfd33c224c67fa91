/*
 * Parses the font catalogue JSON into a FontCatalogue without throwing. Each section is checked
 * for its type, and the first mismatch fills error and abandons the whole parse. Absent members
 * keep their defaults. Faces are read one at a time through readFace, which uses readString for
 * text members and weightNamed to turn weight names into FontWeight.
 */
#include "platform/render/font_catalogue.h"

#include <nlohmann/json.hpp>

namespace ui::fonts {
namespace {

using nlohmann::json;

std::optional<FontWeight> weightNamed(const std::string& name) {
  static const std::map<std::string, FontWeight> names{{"regular", FontWeight::regular},
                                                       {"medium", FontWeight::medium},
                                                       {"semibold", FontWeight::semibold},
                                                       {"bold", FontWeight::bold},
                                                       {"heavy", FontWeight::heavy}};
  // Names match exactly, so "Bold" or "semi-bold" is unknown and makes readFace fail.
  auto it = names.find(name);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

// Null when the key is absent, which lets callers tell a missing member from one of the wrong
// type.
const json* member(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Reads an optional text member; false with `error` set when it has another type.
bool readString(const json& object, const char* key, const std::string& owner, std::string& out,
                std::string& error) {
  const json* value = member(object, key);
  // An absent member leaves out as it was, so callers preset their defaults.
  if (!value) return true;
  if (!value->is_string()) {
    error = owner + " member '" + key + "' must be a string";
    return false;
  }
  out = value->get<std::string>();
  return true;
}

bool readFace(const std::string& name, const json& face, CatalogueFace& out, std::string& error) {
  const std::string owner = "font '" + name + "'";
  if (!face.is_object()) {
    error = owner + " must be an object";
    return false;
  }
  // The weight a face gets when it names none.
  std::string weight = "regular";
  // Checks stop at the first wrong member: a numeric family sets the error, and file and weight
  // are never read.
  if (!readString(face, "family", owner, out.family, error) ||
      !readString(face, "file", owner, out.file, error) || !readString(face, "weight", owner, weight, error))
    return false;
  auto parsedWeight = weightNamed(weight);
  if (!parsedWeight) {
    error = owner + " member 'weight' is not regular, medium, semibold, bold or heavy";
    return false;
  }
  out.weight = *parsedWeight;
  if (const json* condensed = member(face, "condensed")) {
    if (!condensed->is_boolean()) {
      error = owner + " member 'condensed' must be true or false";
      return false;
    }
    out.condensed = condensed->get<bool>();
  }
  return true;
}

}  // namespace

std::optional<FontCatalogue> parseFontCatalogue(std::string_view text, std::string& error) {
  // With exceptions off, malformed text yields a discarded value instead of throwing; valid JSON
  // that is an array or a number fails the object test.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the catalogue is not a JSON object";
    return std::nullopt;
  }
  FontCatalogue catalogue;
  if (const json* files = member(doc, "files")) {
    if (!files->is_array()) {
      error = "member 'files' must be a list of paths";
      return std::nullopt;
    }
    // A single non-string entry rejects the whole list, not just that entry.
    for (const auto& file : *files) {
      if (!file.is_string()) {
        error = "member 'files' must be a list of paths";
        return std::nullopt;
      }
      catalogue.files.push_back(file.get<std::string>());
    }
  }
  if (const json* system = member(doc, "system")) {
    if (!system->is_object()) {
      error = "member 'system' must be an object";
      return std::nullopt;
    }
    const std::pair<const char*, FontDesign> designs[] = {{"standard", FontDesign::standard},
                                                          {"rounded", FontDesign::rounded},
                                                          {"monospaced", FontDesign::monospaced}};
    for (const auto& [key, design] : designs) {
      std::string family;
      // The owner label is the quoted word system, giving errors such as "'system' member
      // 'rounded' must be a string".
      if (!readString(*system, key, "'system'", family, error)) return std::nullopt;
      // An empty family counts as unnamed, so that design keeps the font system's default family.
      if (!family.empty()) catalogue.systemFamilies[design] = family;
    }
  }
  if (const json* faces = member(doc, "fonts")) {
    if (!faces->is_object()) {
      error = "member 'fonts' must be an object";
      return std::nullopt;
    }
    for (const auto& [name, face] : faces->items()) {
      CatalogueFace entry;
      if (!readFace(name, face, entry, error)) return std::nullopt;
      // One failing face abandons the parse, so an error in one font discards every font.
      catalogue.faces[name] = std::move(entry);
    }
  }
  return catalogue;
}

}  // namespace ui::fonts
