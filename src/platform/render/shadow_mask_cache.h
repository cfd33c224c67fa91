#pragma once

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ui {

class Path;

// Internal to the renderer: blurred A8 shadow masks, by shape, transform and blur, and by drawn
// content and blur, so that controls and images keep their shadows between frames. Bounded; when
// full it starts over.
class ShadowMaskCache {
 public:
  // A blurred mask and where its top-left pixel lies.
  struct Mask {
    cairo_surface_t* surface;
    int x, y;
  };

  static ShadowMaskCache& shared();

  // A blurred mask of `path` under the context's current path and transform (a new reference), and
  // its pixel origin in device space.
  cairo_surface_t* mask(cairo_t* cr, const Path& path, double sigma, int& originX, int& originY);
  // A blurred mask of the coverage an ARGB32 group drew (a new reference), and its origin in the
  // group's pixels. Keyed by the group's whole alpha plane: the same coverage gives the same mask
  // whatever the colours, and any change to it is a different entry.
  cairo_surface_t* mask(cairo_surface_t* group, double sigma, int& originX, int& originY);

  // Drops every mask (masks already handed out stay valid).
  void clear();

 private:
  cairo_surface_t* find(std::string&& key, const std::function<Mask()>& render, int& originX, int& originY);
  void clearLocked();

  std::mutex mutex_;
  std::unordered_map<std::string, Mask> entries_;
  std::size_t bytes_ = 0;
};

}  // namespace ui
