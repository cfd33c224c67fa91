#pragma once

#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace carplay {

// One screenful of the car's interface. The interface controller keeps a stack of them and the
// car window shows the top one; each template draws itself in the car look.
class Template : public std::enable_shared_from_this<Template> {
 public:
  virtual ~Template() = default;

  // The template's kind as the platform reports it ("CPMapTemplate").
  virtual std::string typeName() const = 0;

  // The view drawing the template, made on first use and kept in step with the template.
  const std::shared_ptr<ui::View>& view();

 protected:
  virtual std::shared_ptr<ui::View> makeView() = 0;
  bool hasView() const { return view_ != nullptr; }

 private:
  std::shared_ptr<ui::View> view_;
};

using TemplatePtr = std::shared_ptr<Template>;

// A view covering the car screen that lets touches through wherever none of its subviews is.
class PassThroughView : public ui::View {
 public:
  ui::View* hitTest(ui::Point point) override;
};

}  // namespace carplay
