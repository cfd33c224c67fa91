#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/render/content_mode.h"
#include "platform/render/font.h"
#include "platform/render/image.h"
#include "platform/render/path.h"
#include "platform/render/pixel_buffer.h"
#include "platform/render/text.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace ui {

// How edges of fills and strokes are smoothed. `none` is cheapest and hardly shows on dense
// screens; `fast` smooths with less precision than `automatic`.
enum class Antialias { automatic, fast, none };

// Drawing primitives on a cairo canvas, in points: either a borrowed cairo context or one of its
// own on a pixel buffer. Every state change (transform, clip, antialiasing, layer) is undone by
// the matching restore / end call; layers still open when it is destroyed are closed then.
class GraphicsContext {
 public:
  explicit GraphicsContext(cairo_t* cr);
  // Draws into a pixel buffer; `scale` pixels per point.
  GraphicsContext(PixelBuffer& target, double scale);
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  // --- state ---
  void save();
  void restore();
  void translate(double dx, double dy);
  void scale(double sx, double sy);
  void concat(const AffineTransform& t);
  // Device pixels per point of the current transform (its area scale).
  double pixelsPerPoint() const;
  // The current transform from user space to device pixels.
  AffineTransform transform() const;
  void setAntialias(Antialias antialias);
  void clip(const Rect& r);
  void clip(const Path& p, FillRule rule = FillRule::nonZero);
  // The bounding box of the current clip in the current user space.
  Rect clipBounds() const;
  // Everything drawn until the matching endTransparencyLayer is composited once with this opacity.
  void beginTransparencyLayer(double opacity);
  void endTransparencyLayer();
  // Everything drawn until the matching endShadowLayer casts one blurred shadow from its combined
  // shape (for content without a plain outline: images, text, subviews). What is drawn is kept to
  // `contentBounds` (which bounds the work); the shadow itself may fall outside it.
  void beginShadowLayer(const Color& color, Point offset, double blurRadius, const Rect& contentBounds);
  void endShadowLayer();

  // --- shapes ---
  // Covers everything inside the current clip.
  void paint(const Color& c);
  // Sets everything inside the current clip to the colour, whatever was there (the same pixels
  // as painting it over a cleared canvas, without clearing first).
  void replace(const Color& c);
  void fillRect(const Rect& r, const Color& c);
  void fillRoundedRect(const Rect& r, double radius, const Color& c);
  void strokeRoundedRect(const Rect& r, double radius, const Color& c, double lineWidth);
  void fill(const Path& p, const Color& c, FillRule rule = FillRule::nonZero);
  // Negative dash lengths count as zero; a dash pattern without any length draws nothing.
  void stroke(const Path& p, const Color& c, const StrokeStyle& style = {});
  // Gradient from `start` to `end` (points in the current user space) inside the path.
  void fillLinearGradient(const Path& p, const std::vector<GradientStop>& stops, Point start, Point end);
  void fillRadialGradient(const Path& p, const std::vector<GradientStop>& stops, Point center,
                          double startRadius, double endRadius);
  // A blurred shadow of the path's shape, offset, in `color` (its alpha is the shadow's opacity).
  void drawShadow(const Path& p, const Color& color, Point offset, double blurRadius);
  // A translucent material: what is already drawn under the path is blurred, then `tint` laid over it.
  void fillMaterial(const Path& p, const Color& tint, double blurRadius = 12);

  // --- text ---
  // Text laid out in rect's width, vertically centred in the rect, in the colour; an empty rect draws
  // nothing.
  void drawText(const std::string& text, const Font& font, const Color& color, const Rect& rect,
                TextAlignment alignment = TextAlignment::left, int maxLines = 0);
  // One unbounded layout with its top-left corner at `at`.
  void drawText(const std::string& text, const Font& font, const Color& color, Point at);

  // --- images ---
  // The opacity images drawn from now on are painted at (a fading view drawing one picture needs
  // no layer for it); 1 until set otherwise.
  void setImageOpacity(double opacity);
  // Template images take `tint` (when given); originals keep their colours.
  void drawImage(const Image& image, const Rect& rect, ContentMode mode = ContentMode::scaleToFill,
                 std::optional<Color> tint = std::nullopt);
  // A template image filled with a gradient (a symbol in a gradient foreground); originals keep
  // their colours.
  void drawImage(const Image& image, const Rect& rect, ContentMode mode, const LinearGradient& gradient);
  // At natural size with its top-left corner at `at`.
  void drawImage(const Image& image, Point at);
  // A picture rendered earlier (a cached layer), `pixelScale` of its pixels per point, with its
  // top-left corner at `at`. Where its pixels meet the device's one to one they are copied as
  // they are.
  void drawPixels(const PixelBuffer& pixels, Point at, double pixelScale);

 private:
  cairo_t* cr_ = nullptr;
  bool owns_;
  struct LayerEntry {
    double opacity = 1;
    Color shadowColor = Color::clear();
    Point shadowOffset;
    double shadowBlur = 0;
    bool clipped = false;
  };
  void endLayer();
  // Draws the image's own pixels (paint null) or `paint` through the image's alpha.
  void paintImage(const Image& image, const Rect& rect, ContentMode mode, cairo_pattern_t* paint);
  std::vector<LayerEntry> layers_;
  double imageOpacity_ = 1;
};

// Where an image of `imageSize` lands inside `rect` for a content mode.
Rect imageRect(Size imageSize, const Rect& rect, ContentMode mode);

}  // namespace ui
