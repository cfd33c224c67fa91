#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MapScreen/quest_marker.h"
#include "platform/ui/button.h"
#include "platform/ui/declarative/list.h"
#include "platform/ui/declarative/navigation_stack.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/view.h"

namespace vendrosk {

// The quest list sheet's content: the saved quests, oldest first, under a "Quests" bar with a
// Done button. A tap on a row selects its quest; a swipe deletes it.
class QuestListView : public ui::View {
 public:
  using QuestAction = std::function<void(const QuestMarker&)>;

  QuestListView(std::vector<QuestMarker> markers, QuestAction onSelect, QuestAction onDelete);

  // The rows shown: the handed-over quests each time the view comes on screen, less the deleted.
  const std::vector<QuestMarker>& localMarkers() const { return localMarkers_.get(); }

  const std::shared_ptr<ui::declarative::NavigationStack>& navigation() const { return navigation_; }
  const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }
  // The list while there are rows, else null.
  const std::shared_ptr<ui::declarative::List>& list() const { return list_; }
  // The empty state while there are no rows, else null.
  const std::shared_ptr<ui::View>& emptyState() const { return emptyState_; }

  // The second line of a row: coordinates with four decimals, a middle dot, the theme's name.
  static std::string detailText(const QuestMarker& marker);

  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  void rebuildContent();
  void deleteRows(const ui::declarative::IndexSet& positions);
  std::shared_ptr<ui::View> makeRowLabel(const QuestMarker& marker) const;

  std::vector<QuestMarker> markers_;
  QuestAction onSelect_;
  QuestAction onDelete_;
  ui::declarative::State<std::vector<QuestMarker>> localMarkers_;
  std::shared_ptr<ui::declarative::NavigationStack> navigation_;
  std::shared_ptr<ui::Button> doneButton_;
  std::shared_ptr<ui::declarative::List> list_;
  std::shared_ptr<ui::View> emptyState_;
};

}  // namespace vendrosk
