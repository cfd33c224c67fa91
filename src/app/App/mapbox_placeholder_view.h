#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/App/app_icon_view.h"
#include "platform/ui/declarative/shapes.h"
#include "platform/ui/declarative/sleeping_task.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/image_view.h"

namespace vendrosk {

// The launch splash: black, the "style_3" artwork filling the screen when it exists, and the
// app icon in the middle breathing in and out with a glow for as long as it is on screen.
class MapboxPlaceholderView : public ui::View {
 public:
  static constexpr double kIconSide = 160;
  static constexpr double kIconCornerRadius = 36;
  static constexpr double kPulseScale = 1.06;
  static constexpr double kPulseDuration = 1.4;

  MapboxPlaceholderView();
  ~MapboxPlaceholderView() override;

  ui::declarative::State<bool> pulsing{false};

  // The task the view runs while on screen; it starts when the view comes on screen and is
  // cancelled when the view leaves.
  using TaskFactory = std::function<ui::declarative::SleepingTask()>;
  void setTask(TaskFactory factory) { taskFactory_ = std::move(factory); }
  const ui::declarative::SleepingTask& task() const { return task_; }

  // Parts, from back to front (the artwork is null when the asset is missing).
  const std::shared_ptr<ui::ImageView>& artworkView() const { return artwork_; }
  const std::shared_ptr<AppIconView>& iconView() const { return icon_; }
  // The clip around the icon (scaled while pulsing), the glow and the drop shadow around it.
  const std::shared_ptr<ui::declarative::WrapperView>& iconClip() const { return clip_; }
  const std::shared_ptr<ui::declarative::WrapperView>& glow() const { return glow_; }
  const std::shared_ptr<ui::declarative::WrapperView>& dropShadow() const { return dropShadow_; }

  // While the region is being prepared before the app can start: a bar under the icon filled to
  // `fraction` (0...1); nullopt hides it.
  static constexpr double kProgressWidth = 200, kProgressHeight = 6, kProgressGap = 48;
  void setPreparationProgress(std::optional<double> fraction);
  const std::shared_ptr<ui::View>& progressTrack() const { return progressTrack_; }
  const std::shared_ptr<ui::View>& progressFill() const { return progressFill_; }

  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  void applyPulse(bool on);

  std::shared_ptr<ui::ImageView> artwork_;
  std::shared_ptr<AppIconView> icon_;
  std::shared_ptr<ui::declarative::WrapperView> clip_;
  std::shared_ptr<ui::declarative::WrapperView> glow_;
  std::shared_ptr<ui::declarative::WrapperView> dropShadow_;
  std::shared_ptr<ui::View> progressTrack_;
  std::shared_ptr<ui::View> progressFill_;
  double progress_ = 0;
  TaskFactory taskFactory_;
  ui::declarative::SleepingTask task_;
  bool onScreen_ = false;
};

}  // namespace vendrosk
