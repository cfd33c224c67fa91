#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/layout_anchor.h"

namespace ui {

// item1.attribute1  (= | <= | >=)  item2.attribute2 + constant   (item2 absent: the constant).
// Holds its views weakly; an active constraint is kept alive by the views it relates.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
 public:
  LayoutConstraint(AnchorBase first, LayoutRelation relation, std::optional<AnchorBase> second,
                   double constant);

  // Activates or deactivates them together (one layout invalidation).
  static void activate(std::initializer_list<std::shared_ptr<LayoutConstraint>> constraints);
  static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

  bool isActive() const { return active_; }
  void setActive(bool active);
  double constant() const { return constant_; }
  // A later change re-lays out the views it relates.
  void setConstant(double constant);
  float priority() const { return priority_; }
  // Returns itself so a priority can be given where the constraint is built.
  std::shared_ptr<LayoutConstraint> withPriority(float priority);
  void setPriority(float priority) { priority_ = priority; }

  const AnchorBase& first() const { return first_; }
  const std::optional<AnchorBase>& second() const { return second_; }
  LayoutRelation relation() const { return relation_; }
  LayoutAxis axis() const;
  // "startButton.width == 50 @1000" for logs.
  std::string describe() const;

  // Solver bookkeeping: one visit per solve, one log line per broken constraint.
  std::uint64_t visitStamp() const { return visitStamp_; }
  void setVisitStamp(std::uint64_t stamp) { visitStamp_ = stamp; }
  bool conflictReported() const { return conflictReported_; }
  void setConflictReported(bool reported) { conflictReported_ = reported; }

 private:
  void invalidateLayout() const;

  AnchorBase first_;
  LayoutRelation relation_;
  std::optional<AnchorBase> second_;
  double constant_;
  float priority_ = kLayoutPriorityRequired;
  bool active_ = false;
  std::uint64_t visitStamp_ = 0;
  bool conflictReported_ = false;
};

using ConstraintPtr = std::shared_ptr<LayoutConstraint>;

}  // namespace ui
