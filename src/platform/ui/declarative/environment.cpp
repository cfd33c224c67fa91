/*
 * Looks for the dismiss action from the view itself up through its superviews, stopping at the
 * first EnvironmentView.
 */
#include "platform/ui/declarative/environment.h"

namespace ui::declarative {

DismissAction environmentDismiss(const View& view) {
  for (const View* v = &view; v; v = v->superview()) {
    if (const auto* host = dynamic_cast<const EnvironmentView*>(v)) return host->dismiss;
  }
  return {};
}

}  // namespace ui::declarative
