#pragma once

#include <optional>
#include <string>

namespace ui {

// The weights the app asks of the system font.
enum class FontWeight { regular, medium, semibold, bold, heavy };

// Variants of the system font used by declarative text.
enum class FontDesign { standard, rounded, monospaced };

// A font as a value: the face (resolved through our font catalogue) at a size in points.
// Two fonts are equal when they would lay text out identically.
struct Font {
  std::string name;    // the name asked for ("Impact"), or "System" for the system font
  std::string family;  // the installed family that draws it
  double size = 17;
  FontWeight weight = FontWeight::regular;
  bool condensed = false;  // the family's condensed cut

  // The catalogue face of that name, or nothing when no such font is installed.
  // Only the catalogue's names exist; any other name ("Helvetica") returns nothing.
  static std::optional<Font> named(const std::string& name, double size);
  // The system font (DejaVu Sans; DejaVu Sans Mono for the monospaced design). The faces have two
  // weights: regular and medium draw in Book, semibold, bold and heavy in Bold.
  static Font system(double size, FontWeight weight = FontWeight::regular,
                     FontDesign design = FontDesign::standard);
  static Font boldSystem(double size) { return system(size, FontWeight::bold); }
  // Text styles of declarative text.
  static Font headline() { return system(17, FontWeight::semibold); }
  static Font subheadline() { return system(15, FontWeight::regular); }

  // Same face at another size.
  Font withSize(double newSize) const;

  // Makes a catalogue name report as missing (or present again), so fallbacks can be exercised.
  static void setMissingForTesting(const std::string& name, bool missing);

  friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace ui
