#pragma once

#include <functional>

#include "platform/ui/view.h"

namespace ui::declarative {

// Takes all the space offered and hands its size to `content` on every layout, which places the
// reader's subviews from it.
class GeometryReader : public View {
 public:
  using Content = std::function<void(Size)>;
  explicit GeometryReader(Content content) : content_(std::move(content)) {}

  void layoutSubviews() override {
    View::layoutSubviews();
    if (content_) content_(bounds().size);
  }

 private:
  Content content_;
};

}  // namespace ui::declarative
