#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

// Events a control sends; combine with | to register one action for several.
enum class ControlEvent : std::uint32_t {
  touchDown = 1u << 0,
  touchUpInside = 1u << 1,
  touchUpOutside = 1u << 2,
  touchCancel = 1u << 3,
  valueChanged = 1u << 4,
  editingChanged = 1u << 5,
};

class ControlEvents {
 public:
  constexpr ControlEvents(ControlEvent e) : bits_(static_cast<std::uint32_t>(e)) {}
  constexpr ControlEvents operator|(ControlEvents o) const { return ControlEvents(bits_ | o.bits_); }
  constexpr bool contains(ControlEvent e) const { return bits_ & static_cast<std::uint32_t>(e); }

 private:
  constexpr explicit ControlEvents(std::uint32_t bits) : bits_(bits) {}
  std::uint32_t bits_;
};

constexpr ControlEvents operator|(ControlEvent a, ControlEvent b) {
  return ControlEvents(a) | b;
}

enum class ControlState { normal, highlighted, disabled, selected };

// A view that turns touches into events and sends them to registered actions.
class Control : public View {
 public:
  using Action = std::function<void(Control& sender)>;

  // Registers `action` for every event in `events`. Actions of one event run in registration
  // order.
  void addTarget(ControlEvents events, Action action);

  // Runs the actions of the event; a disabled control sends nothing.
  void sendActions(ControlEvent event);

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isHighlighted() const { return highlighted_; }
  // Overridable setter; subclasses call the base to store the value.
  virtual void setHighlighted(bool highlighted);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  ControlState state() const;

  // Touch tracking, fed by the event dispatch (point in this control's coordinates).
  void beginTracking(Point point);
  void continueTracking(Point point);
  void endTracking(Point point);
  void cancelTracking();
  // Extra distance around the bounds inside which a moving finger still counts as inside.
  static constexpr double kTrackingSlop = 70;

  // Touch down, then touch up inside, without going through the window.
  void simulateTap();

 protected:
  virtual void stateDidChange() {}

 private:
  bool isInsideForTracking(Point point) const;
  struct Registration {
    ControlEvents events;
    Action action;
  };
  std::vector<Registration> registrations_;
  bool enabled_ = true;
  bool highlighted_ = false;
  bool selected_ = false;
  bool tracking_ = false;
};

}  // namespace ui
