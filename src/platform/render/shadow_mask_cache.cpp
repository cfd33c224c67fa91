/*
 * Keeps blurred A8 shadow masks in one shared map, under two kinds of binary string key. One kind
 * holds a path's verbs and values, the context transform and sigma. The other holds a group
 * surface's size, sigma and every alpha byte. Both mask() overloads build their key and call find,
 * which renders on a miss, counts entries and bytes, and drops the whole map when adding would
 * pass either limit. Each hit or miss returns a new surface reference along with the mask's
 * origin, so callers own what they get.
 */
#include "platform/render/shadow_mask_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/render/blur.h"
#include "platform/render/cairo_util.h"
#include "platform/render/path.h"

namespace ui {
namespace {

// Enough for every shadow of a few screens.
constexpr std::size_t kLimit = 128;
// 32 MiB, counting key bytes as well as mask pixels.
constexpr std::size_t kByteLimit = 32u << 20;

void appendValue(std::string& key, double value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

using Mask = ShadowMaskCache::Mask;

// Draws the context's current path. The `path` argument of mask() only forms the key. The box
// comes from cairo_util::deviceBounds with a margin of ceil(3σ) + 1, for example 13 pixels at σ =
// 4.
Mask renderPath(cairo_t* cr, double sigma) {
  auto box = cairo_util::deviceBounds(cr, std::ceil(3 * sigma) + 1);
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(1, box.width), std::max(1, box.height));
  cairo_t* mcr = cairo_create(surface);
  // Shifting by the box origin and then applying cr's matrix puts the copied user-space path at
  // its device position within the box.
  cairo_translate(mcr, -box.x, -box.y);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_transform(mcr, &m);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_append_path(mcr, path);
  cairo_path_destroy(path);
  cairo_fill(mcr);
  cairo_destroy(mcr);
  blur::gaussianInPlace(surface, sigma);
  return Mask{surface, box.x, box.y};
}

// The group's alpha, padded by the blur's reach and blurred.
Mask renderGroup(cairo_surface_t* group, double sigma) {
  // Same reach as renderPath, so the blur's tail is not cut off at the edges.
  const int pad = static_cast<int>(std::ceil(3 * sigma)) + 1;
  const int w = cairo_image_surface_get_width(group), h = cairo_image_surface_get_height(group);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w + 2 * pad, h + 2 * pad);
  double ox = 0, oy = 0;
  // The group's device offset is saved and cleared so that its pixel (0, 0) lands at (pad, pad),
  // then put back for the caller.
  cairo_surface_get_device_offset(group, &ox, &oy);
  cairo_t* mcr = cairo_create(surface);
  cairo_surface_set_device_offset(group, 0, 0);
  cairo_set_source_surface(mcr, group, pad, pad);
  cairo_paint(mcr);
  cairo_surface_set_device_offset(group, ox, oy);
  cairo_destroy(mcr);
  blur::gaussianInPlace(surface, sigma);
  return Mask{surface, -pad, -pad};
}

}  // namespace

ShadowMaskCache& ShadowMaskCache::shared() {
  // Created on the heap and never deleted, so it stays usable during static destruction.
  static auto* cache = new ShadowMaskCache();
  return *cache;
}

cairo_surface_t* ShadowMaskCache::mask(cairo_t* cr, const Path& path, double sigma, int& originX,
                                       int& originY) {
  // The mask is in device pixels, so the transform is part of the key.
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  std::string key;
  // The tag keeps path keys apart from group keys.
  key.push_back('p');
  path.forEach([&key](Path::Verb verb, const double* values) {
    // The verb byte separates elements, so the same numbers under different verbs give different
    // keys.
    key.push_back(static_cast<char>(verb));
    for (std::size_t i = 0; i < Path::valueCount(verb); ++i) appendValue(key, values[i]);
  });
  for (double v : {matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0, sigma})
    appendValue(key, v);
  return find(
      std::move(key), [&] { return renderPath(cr, sigma); }, originX, originY);
}

cairo_surface_t* ShadowMaskCache::mask(cairo_surface_t* group, double sigma, int& originX, int& originY) {
  // Pending drawing must reach memory before the alpha bytes are read.
  cairo_surface_flush(group);
  const int w = cairo_image_surface_get_width(group), h = cairo_image_surface_get_height(group);
  const int stride = cairo_image_surface_get_stride(group);
  const std::uint8_t* data = cairo_image_surface_get_data(group);
  // One alpha byte per pixel follows the header. Example: a 100 x 40 group adds 4000 bytes.
  std::string key(1 + sizeof w + sizeof h + sizeof sigma + static_cast<std::size_t>(w) * h, '\0');
  key[0] = 'c';
  char* out = key.data() + 1;
  std::memcpy(out, &w, sizeof w), out += sizeof w;
  std::memcpy(out, &h, sizeof h), out += sizeof h;
  std::memcpy(out, &sigma, sizeof sigma), out += sizeof sigma;
  // Keeps only the top byte of each word, which is alpha, and skips the stride padding.
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = data + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < w; ++x) {
      std::uint32_t word;
      std::memcpy(&word, row + static_cast<std::size_t>(x) * 4, 4);
      *out++ = static_cast<char>(word >> 24);
    }
  }
  return find(
      std::move(key), [&] { return renderGroup(group, sigma); }, originX, originY);
}

cairo_surface_t* ShadowMaskCache::find(std::string&& key, const std::function<Mask()>& render, int& originX,
                                       int& originY) {
  // The lock is held while rendering too, so misses on different threads run one after another.
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Mask entry = render();
    const std::size_t bytes =
        key.size() + static_cast<std::size_t>(cairo_image_surface_get_stride(entry.surface)) *
                         cairo_image_surface_get_height(entry.surface);
    // Drops every entry rather than the oldest. Example: the 129th new mask empties the map and
    // becomes its first entry.
    if (entries_.size() >= kLimit || bytes_ + bytes > kByteLimit) clearLocked();
    bytes_ += bytes;
    it = entries_.emplace(std::move(key), entry).first;
  }
  originX = it->second.x;
  originY = it->second.y;
  return cairo_surface_reference(it->second.surface);  // the caller's reference outlives a cache reset
}

void ShadowMaskCache::clear() {
  std::lock_guard lock(mutex_);
  clearLocked();
}

void ShadowMaskCache::clearLocked() {
  // Releases only the cache's own references; references handed to callers stay alive.
  for (auto& [unused, entry] : entries_) cairo_surface_destroy(entry.surface);
  entries_.clear();
  bytes_ = 0;
}

}  // namespace ui
