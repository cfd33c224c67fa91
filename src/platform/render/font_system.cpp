#include "platform/render/font_system.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/foundation/bundle.h"
#include "platform/render/font_catalogue.h"

namespace ui::fonts {
namespace {

// Two rules for colour emoji. The text faces give up their plain outlines of the pictographs
// (faces, vehicles, food…), so those come from the colour emoji face as flags and the rest do.
// Colour emoji come as bitmaps of one size: each is scaled to the size asked for (the font's own
// size over the wanted one becomes its matrix), else an emoji in a 17-point line would be drawn at
// 109 pixels.
constexpr const char* kFontRules = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="scan">
    <test name="family" compare="not_eq"><string>Noto Color Emoji</string></test>
    <edit name="charset" mode="assign">
      <minus>
        <name>charset</name>
        <charset>
          <range><int>0x1F300</int><int>0x1F6FF</int></range>
          <range><int>0x1F900</int><int>0x1F9FF</int></range>
        </charset>
      </minus>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="pixelsizefixupfactor" mode="assign">
      <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix>
          <name>pixelsizefixupfactor</name><double>0</double>
          <double>0</double><name>pixelsizefixupfactor</name>
        </matrix>
      </times>
    </edit>
    <edit name="size" mode="assign"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>
  </match>
</fontconfig>
)";

class FontSystem {
 public:
  static FontSystem& shared() {
    static FontSystem* system = new FontSystem();  // lives to process exit: layouts may outlive statics
    return *system;
  }

  std::mutex mutex;
  std::map<std::string, CatalogueFace> entries;
  std::map<FontDesign, std::string> systemFamilies{{FontDesign::standard, "DejaVu Sans"},
                                                   {FontDesign::rounded, "DejaVu Sans"},
                                                   {FontDesign::monospaced, "DejaVu Sans Mono"}};
  std::set<std::string> missing;
  std::set<std::string> loadedFiles;
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;
  std::map<std::tuple<std::string, std::string, double, int, bool>, PangoFontDescription*> descriptions;

 private:
  FontSystem() {
    readCatalogue();
    FcConfig* config = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontRules), FcTrue))
      std::fprintf(stderr, "font rules not loaded: emoji may be drawn plain or at their bitmap size\n");
    for (const auto& file : files_) {
      if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str())))
        loadedFiles.insert(file);
      else
        std::fprintf(stderr, "font file not available: %s\n", file.c_str());
    }
    fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    FcConfigDestroy(config);
    context = pango_font_map_create_context(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
  }

  void readCatalogue() {
    // The bundle's catalogue, else the one in the source tree (tests may point the bundle at a
    // folder of their own pictures without fonts).
    auto path = foundation::Bundle::main().resourcePath("fonts/catalogue.json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
      path = std::filesystem::path(VENDROSK_SOURCE_DIR) / "resources" / "fonts" / "catalogue.json";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto catalogue = parseFontCatalogue(text.str(), error);
    if (!catalogue) {
      // Text still lays out in the system families; only the named faces are missing.
      std::fprintf(stderr, "font catalogue unreadable: %s: %s\n", path.c_str(), error.c_str());
      return;
    }
    files_ = std::move(catalogue->files);
    catalogue->systemFamilies.merge(systemFamilies);
    systemFamilies = std::move(catalogue->systemFamilies);
    entries = std::move(catalogue->faces);
  }

  std::vector<std::string> files_;
};

PangoWeight pangoWeight(FontWeight weight) {
  switch (weight) {
    case FontWeight::regular:
      return PANGO_WEIGHT_NORMAL;
    case FontWeight::medium:
      return PANGO_WEIGHT_MEDIUM;
    case FontWeight::semibold:
      return PANGO_WEIGHT_SEMIBOLD;
    case FontWeight::bold:
      return PANGO_WEIGHT_BOLD;
    case FontWeight::heavy:
      return PANGO_WEIGHT_HEAVY;
  }
  return PANGO_WEIGHT_NORMAL;
}

}  // namespace

std::optional<Font> catalogueFont(const std::string& name, double size) {
  auto& system = FontSystem::shared();
  std::lock_guard lock(system.mutex);
  auto it = system.entries.find(name);
  if (it == system.entries.end() || system.missing.count(name) || !system.loadedFiles.count(it->second.file))
    return std::nullopt;
  return Font{name, it->second.family, size, it->second.weight, it->second.condensed};
}

std::string systemFamily(FontDesign design) {
  auto& system = FontSystem::shared();
  std::lock_guard lock(system.mutex);
  return system.systemFamilies[design];
}

void setMissing(const std::string& name, bool missing) {
  auto& system = FontSystem::shared();
  std::lock_guard lock(system.mutex);
  if (missing)
    system.missing.insert(name);
  else
    system.missing.erase(name);
}

std::mutex& textMutex() {
  static std::mutex* mutex = new std::mutex();
  return *mutex;
}

PangoContext* layoutContext() {
  return FontSystem::shared().context;
}

const PangoFontDescription* description(const Font& font) {
  auto& system = FontSystem::shared();
  auto key =
      std::make_tuple(font.name, font.family, font.size, static_cast<int>(font.weight), font.condensed);
  auto& slot = system.descriptions[key];
  if (!slot) {
    slot = pango_font_description_new();
    pango_font_description_set_family(slot, font.family.c_str());
    pango_font_description_set_absolute_size(slot, std::max(font.size, 0.0) * PANGO_SCALE);
    pango_font_description_set_weight(slot, pangoWeight(font.weight));
    pango_font_description_set_stretch(slot,
                                       font.condensed ? PANGO_STRETCH_SEMI_CONDENSED : PANGO_STRETCH_NORMAL);
  }
  return slot;
}

std::string resolvedFile(const Font& font) {
  std::lock_guard lock(textMutex());
  PangoFont* loaded =
      pango_font_map_load_font(FontSystem::shared().fontMap, layoutContext(), description(font));
  if (!loaded) return {};
  std::string file;
  if (FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(loaded))) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
  }
  g_object_unref(loaded);
  return file;
}

}  // namespace ui::fonts

// g++ says AddressSanitizer is on with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENDROSK_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VENDROSK_ADDRESS_SANITIZER)
// The font set lives until the process ends, and fontconfig and pango keep their caches behind
// references a leak checker cannot follow; leaks inside those two libraries are theirs, not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango\n";
}
#endif
