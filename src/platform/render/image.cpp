#include "platform/render/image.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/foundation/bundle.h"
#include "platform/render/symbols.h"

namespace ui {
namespace {

// Vector assets and symbols are rasterised at this many pixels per point: sharp on every screen we draw.
constexpr double kVectorScale = 3;

std::mutex& cacheMutex() {
  static auto* mutex = new std::mutex();
  return *mutex;
}

// Pixels per point from an "@2x"-style suffix of the file name.
double scaleFromFileName(const std::filesystem::path& path) {
  const std::string stem = path.stem().string();
  for (int s = 2; s <= 3; ++s)
    if (stem.size() > 3 && stem.ends_with("@" + std::to_string(s) + "x")) return s;
  return 1;
}

std::shared_ptr<const Image> loadSvg(const std::filesystem::path& path) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return nullptr;
  }
  double width = 0, height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
    // Sized only by its view box (or by percentages): the view box gives the size in points.
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
    if (hasViewBox) width = viewBox.width, height = viewBox.height;
  }
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
    g_object_unref(handle);
    return nullptr;
  }
  PixelBuffer pixels(static_cast<int>(std::ceil(width * kVectorScale)),
                     static_cast<int>(std::ceil(height * kVectorScale)));
  cairo_t* cr = cairo_create(pixels.surface());
  RsvgRectangle viewport{0, 0, static_cast<double>(pixels.width()), static_cast<double>(pixels.height())};
  const bool drawn = pixels.surface() && rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (error) g_error_free(error);
  if (!drawn) return nullptr;
  return Image::fromPixels(std::move(pixels), kVectorScale);
}

std::shared_ptr<const Image> loadAsset(const std::filesystem::path& path) {
  if (path.extension() == ".svg") return loadSvg(path);
  return Image::fromPngFile(path.string(), scaleFromFileName(path));
}

double symbolLineWidth(FontWeight weight) {
  switch (weight) {
    case FontWeight::regular:
      return 1.8;
    case FontWeight::medium:
      return 2.0;
    case FontWeight::semibold:
      return 2.2;
    case FontWeight::bold:
      return 2.5;
    case FontWeight::heavy:
      return 2.9;
  }
  return 1.8;
}

}  // namespace

Image::Image(std::shared_ptr<const PixelBuffer> pixels, double scale, ImageRenderingMode mode, bool symbol)
    : pixels_(std::move(pixels)), scale_(scale > 0 ? scale : 1), mode_(mode), symbol_(symbol) {
  size_ = Size{pixels_->width() / scale_, pixels_->height() / scale_};
}

namespace {

// Decoded assets: each is shared by everyone showing it, and the most recently asked for are kept
// within a budget even when no longer shown, so that coming back to a screen rarely decodes its
// pictures again. Keeping every asset ever shown grew without end over a long session (the puck
// of each style visited is megabytes, the onboarding's pictures more).
class AssetCache {
 public:
  static constexpr std::size_t kUnusedBytes = 24u << 20;

  std::shared_ptr<const Image> find(const std::filesystem::path& path) {
    const auto it = shared_.find(path);
    if (it == shared_.end()) return nullptr;
    auto image = it->second.lock();
    if (!image) {
      shared_.erase(it);
      return nullptr;
    }
    keep(path, image);
    return image;
  }

  void add(const std::filesystem::path& path, const std::shared_ptr<const Image>& image) {
    shared_[path] = image;
    keep(path, image);
  }

 private:
  static std::size_t bytesOf(const Image& image) {
    return static_cast<std::size_t>(image.pixels().width()) *
           static_cast<std::size_t>(image.pixels().height()) * 4;
  }

  // Puts the asset first among the recent ones and drops the oldest beyond the budget; an asset
  // still shown somewhere stays alive through its users.
  void keep(const std::filesystem::path& path, const std::shared_ptr<const Image>& image) {
    for (auto it = recent_.begin(); it != recent_.end(); ++it) {
      if (it->first != path) continue;
      recentBytes_ -= bytesOf(*it->second);
      recent_.erase(it);
      break;
    }
    recent_.emplace_front(path, image);
    recentBytes_ += bytesOf(*image);
    while (recentBytes_ > kUnusedBytes && recent_.size() > 1) {
      recentBytes_ -= bytesOf(*recent_.back().second);
      recent_.pop_back();
    }
  }

  std::map<std::filesystem::path, std::weak_ptr<const Image>> shared_;
  std::list<std::pair<std::filesystem::path, std::shared_ptr<const Image>>> recent_;
  std::size_t recentBytes_ = 0;
};

}  // namespace

std::shared_ptr<const Image> Image::named(const std::string& name) {
  auto path = foundation::Bundle::main().imagePath(name);
  if (!path) return nullptr;
  std::lock_guard lock(cacheMutex());
  // Keyed by file, so a name marked missing never hits it.
  static auto* cache = new AssetCache();
  if (auto image = cache->find(*path)) return image;
  auto image = loadAsset(*path);
  if (image) cache->add(*path, image);
  return image;
}

std::shared_ptr<const Image> Image::symbol(const std::string& name, double pointSize, FontWeight weight) {
  pointSize = std::max(pointSize, 1.0);
  std::lock_guard lock(cacheMutex());
  static auto* cache =
      new std::map<std::tuple<std::string, double, FontWeight>, std::shared_ptr<const Image>>();
  auto key = std::make_tuple(name, pointSize, weight);
  if (auto it = cache->find(key); it != cache->end()) return it->second;
  const int side = static_cast<int>(std::ceil(pointSize * kVectorScale));
  PixelBuffer pixels(side, side);
  cairo_t* cr = cairo_create(pixels.surface());
  cairo_scale(cr, side / 24.0, side / 24.0);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  if (!symbols::draw(cr, name, symbolLineWidth(weight)))
    symbols::drawPlaceholder(cr, symbolLineWidth(weight));
  cairo_destroy(cr);
  cairo_surface_flush(pixels.surface());
  auto image = std::make_shared<const Image>(std::make_shared<const PixelBuffer>(std::move(pixels)),
                                             kVectorScale, ImageRenderingMode::alwaysTemplate, true);
  cache->emplace(key, image);
  return image;
}

bool Image::hasSymbol(const std::string& name) {
  return symbols::known(name);
}

std::shared_ptr<const Image> Image::fromPngData(const std::vector<std::uint8_t>& bytes, double scale) {
  return fromPixels(PixelBuffer::fromPng(bytes), scale);
}

std::shared_ptr<const Image> Image::fromPngFile(const std::string& path, double scale) {
  return fromPixels(PixelBuffer::fromPngFile(path), scale);
}

std::shared_ptr<const Image> Image::fromPixels(PixelBuffer pixels, double scale, ImageRenderingMode mode) {
  if (pixels.empty()) return nullptr;
  return std::make_shared<const Image>(std::make_shared<const PixelBuffer>(std::move(pixels)), scale, mode,
                                       false);
}

std::shared_ptr<const Image> Image::withRenderingMode(ImageRenderingMode mode) const {
  return std::make_shared<const Image>(pixels_, scale_, mode, symbol_);
}

bool Image::rendersAsTemplate() const {
  return mode_ == ImageRenderingMode::alwaysTemplate || (mode_ == ImageRenderingMode::automatic && symbol_);
}

std::shared_ptr<const PixelBuffer> Image::steadyPixelsSized(int width, int height) const {
  if (width == pixels_->width() && height == pixels_->height()) return pixels_;
  std::lock_guard lock(resampledMutex_);
  for (const auto& candidate : resampled_)
    if (candidate->width() == width && candidate->height() == height) return candidate;
  // A few sizes per image are kept (an animation through many sizes keeps only the latest).
  const std::pair size{width, height};
  if (std::find(askedSizes_.begin(), askedSizes_.end(), size) == askedSizes_.end()) {
    if (askedSizes_.size() >= 4) askedSizes_.erase(askedSizes_.begin());
    askedSizes_.push_back(size);
    return nullptr;
  }
  auto resampled = std::make_shared<PixelBuffer>(width, height);
  if (resampled->empty()) return nullptr;
  cairo_t* cr = cairo_create(resampled->surface());
  cairo_scale(cr, static_cast<double>(width) / pixels_->width(),
              static_cast<double>(height) / pixels_->height());
  cairo_set_source_surface(cr, pixels_->surface(), 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(resampled->surface());
  if (resampled_.size() >= 4) resampled_.erase(resampled_.begin());
  resampled_.push_back(resampled);
  return resampled;
}

std::vector<std::uint8_t> Image::pngData() const {
  return pixels_->pngData();
}

}  // namespace ui
