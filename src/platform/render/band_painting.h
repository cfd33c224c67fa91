#pragma once

#include <functional>

#include "platform/render/graphics_context.h"
#include "platform/render/pixel_buffer.h"

namespace ui {

// Paints `target` (`scale` pixels per point) as `bands` horizontal bands at once, each on its own
// thread with its own context. Every context draws in the whole buffer's user space but reaches
// only its band's rows, so bands never share pixels or cairo state. `paintBand` gets the band's
// rectangle in points (to skip what lies outside it) and is called from several threads at once.
// Returns when every band is painted. With `meanwhile`, every band goes to a worker and the
// calling thread runs `meanwhile` as they paint (work that must stay on it, such as text).
void paintInBands(PixelBuffer& target, double scale, int bands,
                  const std::function<void(GraphicsContext&, const Rect& band)>& paintBand,
                  const std::function<void()>& meanwhile = {});

}  // namespace ui
