/*
 * Places the constraint-driven subviews of a container, and measures a view's fitting size, by
 * solving its constraints one axis at a time. solve gathers the participants: the container, its
 * direct subviews and, for layout, outside views as fixed inputs. It keeps the constraints that
 * touch a solved subview and turns each into a linear relation over position and length variables.
 * AxisSolver propagates equalities from the strongest priority down and fills open variables with
 * fallbacks clamped by inequalities. It then solves again after turning the strongest violated
 * inequality into an equality. The horizontal axis goes first because vertical fallbacks read the
 * solved widths.
 */
#include "platform/ui/layout_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/view.h"

namespace ui {

namespace {

constexpr double kTolerance = 1e-6;

// Everything one solve of a container works on.
struct Participant {
  View* view;
  bool solved;  // constraint-placed subview (frame comes from the solution)
  // True only for index 0, the container whose subviews are solved.
  bool isContainer;
  Rect known;  // frame for fixed participants (container: its bounds at origin 0)
  // Safe-area insets, worked out only for views whose safe-area anchors are used.
  mutable std::optional<EdgeInsets> safe;
  const EdgeInsets& safeInsets() const {
    // Filled on first use through the mutable member, so safeAreaInsets runs at most once per
    // participant per solve.
    if (!safe) safe = view->safeAreaInsets();
    return *safe;
  }
};

// a·x + b (sum over up to four variables).
struct Linear {
  // Four slots hold one constraint: each anchor adds at most two variables, and a constraint has
  // at most two anchors.
  std::array<int, 4> var{};
  std::array<double, 4> coef{};
  int count = 0;
  double constant = 0;
  void add(int v, double c) {
    // Terms that later cancel to zero stay in the list, but unknownCount ignores them through
    // kTolerance.
    if (c == 0) return;
    for (int i = 0; i < count; ++i) {
      if (var[i] == v) {
        coef[i] += c;
        return;
      }
    }
    var[count] = v;
    coef[count++] = c;
  }
};

struct Relation {
  Linear expr;  // expr == 0, expr <= 0 or expr >= 0
  LayoutRelation relation;
  float priority;
  LayoutConstraint* source;
};

class AxisSolver {
 public:
  AxisSolver(const std::vector<Participant>& parts, LayoutAxis axis) : parts_(parts), axis_(axis) {}

  // Variables: 2i = position of participant i on this axis, 2i+1 = its length.
  std::vector<std::optional<double>> values;
  // Fixed values before solving, from the known frames of unsolved participants. Every solve round
  // restarts from these.
  std::vector<std::optional<double>> initial;

  // Moves everything into expr as first − second − constant, e.g. a.width == b.width + 10 becomes
  // lenA − lenB − 10 == 0.
  void addConstraint(LayoutConstraint& c, int firstIndex, int secondIndex) {
    Linear expr;
    term(expr, c.first(), firstIndex, 1);
    if (c.second()) term(expr, *c.second(), secondIndex, -1);
    expr.constant -= c.constant();
    Relation r{expr, c.relation(), c.priority(), &c};
    (c.relation() == LayoutRelation::equal ? equalities_ : inequalities_).push_back(r);
  }

  // `preferred(var)` gives the fallback length of a participant whose length stays open.
  template <typename Preferred>
  void solve(Preferred preferred) {
    // The sort is stable, so equal priorities keep the order in which the constraints were added.
    std::stable_sort(equalities_.begin(), equalities_.end(),
                     [](const Relation& a, const Relation& b) { return a.priority > b.priority; });
    std::vector<bool> promoted(inequalities_.size(), false);
    // Each round promotes at most one inequality, so size + 1 rounds can promote every one and
    // still solve once more.
    for (std::size_t round = 0; round <= inequalities_.size(); ++round) {
      // Each round starts from the fixed values and discards the previous round's results.
      values = initial;
      std::vector<Relation> eqs = equalities_;
      for (std::size_t i = 0; i < inequalities_.size(); ++i) {
        if (promoted[i])
          eqs.push_back(Relation{inequalities_[i].expr, LayoutRelation::equal, inequalities_[i].priority,
                                 inequalities_[i].source});
      }
      std::stable_sort(eqs.begin(), eqs.end(),
                       [](const Relation& a, const Relation& b) { return a.priority > b.priority; });
      run(eqs, preferred);
      // The strongest violated inequality becomes an equality and the axis is solved again.
      int worst = -1;
      for (std::size_t i = 0; i < inequalities_.size(); ++i) {
        // Promoted inequalities now sit in eqs as equalities and are checked there.
        if (promoted[i] || satisfied(inequalities_[i])) continue;
        // Strict >, so a tie goes to the inequality added first.
        if (worst < 0 || inequalities_[i].priority > inequalities_[worst].priority)
          worst = static_cast<int>(i);
      }
      if (worst < 0) return;
      promoted[worst] = true;
    }
  }

 private:
  // Adds sign × the anchor's value as position and length terms. Safe-area anchors shift by this
  // axis's insets: with a top inset of 20, safe top = pos + 20, safe bottom = pos + len − bottom
  // inset, and safe height = len − 20 − bottom inset.
  void term(Linear& expr, const AnchorBase& anchor, int index, double sign) {
    const Participant& p = parts_[index];
    double lead = 0, trail = 0;
    if (anchor.isSafeArea()) {
      const EdgeInsets& safe = p.safeInsets();
      lead = axis_ == LayoutAxis::horizontal ? safe.left : safe.top;
      trail = axis_ == LayoutAxis::horizontal ? safe.right : safe.bottom;
    }
    int pos = 2 * index, len = pos + 1;
    switch (anchor.attribute()) {
      case LayoutAttribute::leading:
      case LayoutAttribute::top:
        expr.add(pos, sign), expr.constant += sign * lead;
        break;
      case LayoutAttribute::trailing:
      case LayoutAttribute::bottom:
        expr.add(pos, sign), expr.add(len, sign), expr.constant -= sign * trail;
        break;
      case LayoutAttribute::centerX:
      case LayoutAttribute::centerY:
        // Centre = pos + len/2, shifted by half the difference of the insets, e.g. insets of 20
        // and 10 give pos + len/2 + 5.
        expr.add(pos, sign), expr.add(len, sign * 0.5), expr.constant += sign * (lead - trail) / 2;
        break;
      case LayoutAttribute::width:
      case LayoutAttribute::height:
        expr.add(len, sign), expr.constant -= sign * (lead + trail);
        break;
    }
  }

  double evaluate(const Linear& e) const {
    double sum = e.constant;
    // Unknown variables count as 0, so callers set or clear the variable of interest first.
    for (int i = 0; i < e.count; ++i) sum += e.coef[i] * values[e.var[i]].value_or(0);
    return sum;
  }

  int unknownCount(const Linear& e, int& which) const {
    int n = 0;
    for (int i = 0; i < e.count; ++i) {
      // Stores the index of the last unknown term in which. It is only meaningful when the count
      // is 1.
      if (std::abs(e.coef[i]) > kTolerance && !values[e.var[i]]) {
        which = i;
        ++n;
      }
    }
    return n;
  }

  bool satisfied(const Relation& r) const {
    double v = evaluate(r.expr);
    switch (r.relation) {
      case LayoutRelation::equal:
        // A tolerance of 1e-3 layout units, looser than kTolerance, which only filters
        // coefficients.
        return std::abs(v) < 1e-3;
      case LayoutRelation::lessThanOrEqual:
        return v < 1e-3;
      case LayoutRelation::greaterThanOrEqual:
        return v > -1e-3;
    }
    return true;
  }

  // Propagates equalities tier by tier (so a weaker one never decides a value a stronger one
  // decides later), then opens one fallback at a time.
  template <typename Preferred>
  void run(std::vector<Relation>& eqs, Preferred preferred) {
    // Marks equalities already applied or checked, across every propagate call in this run.
    std::vector<bool> used(eqs.size(), false);
    for (;;) {
      propagate(eqs, used);
      int open = nextOpenVariable();
      if (open < 0) break;
      // Odd variables are lengths and take the preferred length; positions default to 0. Either
      // value is then clamped by the inequalities.
      values[open] = clampByInequalities(open, (open % 2) ? preferred(open / 2) : 0.0);
    }
    for (std::size_t i = 0; i < eqs.size(); ++i) {
      if (!used[i] && !satisfied(eqs[i])) reportConflict(*eqs[i].source);
    }
  }

  // Each pass opens one more priority tier. Equalities of earlier tiers stay in the scan, so
  // values found by the new tier can complete them.
  void propagate(std::vector<Relation>& eqs, std::vector<bool>& used) {
    std::size_t tierEnd = 0;
    while (tierEnd < eqs.size()) {
      float tier = eqs[tierEnd].priority;
      while (tierEnd < eqs.size() && eqs[tierEnd].priority == tier) ++tierEnd;
      bool progress = true;
      while (progress) {
        progress = false;
        for (std::size_t i = 0; i < tierEnd; ++i) {
          if (used[i]) continue;
          int which = -1;
          int n = unknownCount(eqs[i].expr, which);
          if (n == 0) {
            // Fully known equalities are only checked, and logged if broken, since stronger tiers
            // may already have set every variable.
            used[i] = true;
            if (!satisfied(eqs[i])) reportConflict(*eqs[i].source);
          } else if (n == 1) {
            const Linear& e = eqs[i].expr;
            int var = e.var[which];
            // The variable is set to 0 first so evaluate sums only the other terms; then x =
            // −rest/coef. For example, len − 10 == 0 gives len = 10.
            values[var] = 0;
            values[var] = -evaluate(e) / e.coef[which];
            used[i] = true;
            progress = true;
          }
        }
      }
    }
    // After every tier, equalities of any tier whose variables all became known are checked for a
    // conflict.
    for (std::size_t i = 0; i < eqs.size(); ++i) {
      int which = -1;
      if (!used[i] && unknownCount(eqs[i].expr, which) == 0) {
        used[i] = true;
        if (!satisfied(eqs[i])) reportConflict(*eqs[i].source);
      }
    }
  }

  // Open lengths of subviews first (they come from content), then positions, then the
  // container's own length (only open while measuring it).
  int nextOpenVariable() const {
    // Pass 0 takes the lengths of non-container participants, pass 1 their positions, and pass 2
    // the container's length. The container's position is always fixed from its known origin.
    for (int pass = 0; pass < 3; ++pass) {
      for (std::size_t i = 0; i < parts_.size(); ++i) {
        // Pass 1 picks position 2i; passes 0 and 2 pick length 2i+1.
        int var = static_cast<int>(2 * i) + (pass == 1 ? 0 : 1);
        bool container = parts_[i].isContainer;
        if ((pass == 2) != container) continue;
        if (!values[var]) return var;
      }
    }
    return -1;
  }

  // Tightens value against each inequality in which var is the only unknown. Example: width <= 100
  // with a preferred 120 gives expr = len − 100 and coef 1. Then bound = 120 − 20 = 100, which is
  // an upper bound, so value becomes 100.
  double clampByInequalities(int var, double value) {
    values[var] = value;
    for (const Relation& r : inequalities_) {
      int which = -1;
      bool involves = false;
      for (int i = 0; i < r.expr.count; ++i) involves |= r.expr.var[i] == var;
      if (!involves) continue;
      // Cleared for a moment so unknownCount can tell whether var is the sole unknown.
      values[var].reset();
      int n = unknownCount(r.expr, which);
      values[var] = value;
      if (n != 1 || r.expr.var[which] != var) continue;
      double coef = r.expr.coef[which];
      double bound = value - evaluate(r.expr) / coef;  // value that makes expr == 0
      // <= with a positive coefficient, or >= with a negative one, gives an upper bound. The other
      // cases give a lower bound.
      bool upper = (r.relation == LayoutRelation::lessThanOrEqual) == (coef > 0);
      value = upper ? std::min(value, bound) : std::max(value, bound);
      values[var] = value;
    }
    return value;
  }

  static void reportConflict(LayoutConstraint& c) {
    // Logs once per constraint until setConstant or setActive clears the flag.
    if (c.conflictReported()) return;
    c.setConflictReported(true);
    foundation::log("[Layout] Unable to satisfy all constraints; breaking " + c.describe());
  }

  const std::vector<Participant>& parts_;
  LayoutAxis axis_;
  std::vector<Relation> equalities_;
  std::vector<Relation> inequalities_;
};

// Each solve gets a fresh stamp, so a constraint listed on two views is considered once.
std::uint64_t nextStamp() {
  static std::uint64_t stamp = 0;
  return ++stamp;
}

// frames runs parallel to parts, and index 0 is the container.
struct Solve {
  std::vector<Participant> parts;
  std::vector<Rect> frames;  // per participant
};

int indexOf(const std::vector<Participant>& parts, const View* v) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].view == v) return static_cast<int>(i);
  }
  return -1;
}

// Solves the container's subviews (`measuring`: the container's own size is open too, except a
// given width).
Solve solve(View& container, bool measuring, std::optional<double> width) {
  Solve s;
  // The container sits at origin 0 in its own coordinates, which are the space subview frames use.
  Rect bounds = Rect{{0, 0}, container.bounds().size};
  s.parts.push_back({&container, false, true, bounds, std::nullopt});
  // A container that places its subviews itself joins only as index 0, and no subview is solved.
  if (!container.placesSubviewsItself()) {
    for (auto& child : container.subviews()) {
      // Only subviews that do not translate their autoresizing mask are solved. The others join
      // with their current frame as fixed input.
      bool solved = !child->translatesAutoresizingMaskIntoConstraints();
      s.parts.push_back({child.get(), solved, false, child->frame(), std::nullopt});
    }
  }
  // Collect the constraints that relate a solved subview (or, when measuring, the container alone).
  std::uint64_t stamp = nextStamp();
  std::vector<std::pair<LayoutConstraint*, std::array<int, 2>>> relevant;
  std::vector<std::shared_ptr<View>> external;  // keeps views outside the container alive
  auto consider = [&](const std::shared_ptr<LayoutConstraint>& c) {
    if (c->visitStamp() == stamp) return;
    c->setVisitStamp(stamp);
    std::array<int, 2> idx{-1, -1};
    bool touchesSolved = false, selfOnly = true;
    const AnchorBase* anchors[2] = {&c->first(), c->second() ? &*c->second() : nullptr};
    for (int k = 0; k < 2; ++k) {
      if (!anchors[k]) continue;
      auto v = anchors[k]->view().lock();
      // A constraint with a gone view is skipped entirely.
      if (!v) return;
      int i = indexOf(s.parts, v.get());
      if (i < 0) {
        // Deeper views are placed by their own container's solve; a view elsewhere in the
        // tree is a fixed input at its current frame.
        if (measuring || v->isDescendantOf(container)) return;
        // Outside views are converted into container coordinates and take part as fixed
        // participants.
        Rect r = v->convertRectTo(v->bounds(), &container);
        s.parts.push_back({v.get(), false, false, r, std::nullopt});
        external.push_back(v);
        i = static_cast<int>(s.parts.size()) - 1;
      }
      idx[k] = i;
      touchesSolved |= s.parts[i].solved;
      selfOnly &= i == 0;
    }
    // Kept if it moves a solved subview. When measuring, constraints on the container alone, like
    // container.width == 200, are kept too.
    if (touchesSolved || (measuring && selfOnly)) relevant.push_back({c.get(), idx});
  };
  // Constraints are read from the container and from each solved subview, since setActive
  // registers them on every related view.
  for (auto& c : container.constraints()) consider(c);
  for (std::size_t i = 1; i < s.parts.size(); ++i) {
    if (!s.parts[i].solved) continue;
    for (auto& c : s.parts[i].view->constraints()) consider(c);
  }

  AxisSolver x(s.parts, LayoutAxis::horizontal), y(s.parts, LayoutAxis::vertical);
  x.initial.assign(2 * s.parts.size(), std::nullopt);
  y.initial.assign(2 * s.parts.size(), std::nullopt);
  for (std::size_t i = 0; i < s.parts.size(); ++i) {
    const Participant& p = s.parts[i];
    if (p.solved) continue;
    x.initial[2 * i] = p.known.minX();
    y.initial[2 * i] = p.known.minY();
    // When measuring, the container's lengths stay open for the solve to find, except that a given
    // width fixes the horizontal length.
    if (p.isContainer && measuring) {
      if (width) x.initial[2 * i + 1] = *width;
      continue;
    }
    x.initial[2 * i + 1] = p.known.width();
    y.initial[2 * i + 1] = p.known.height();
  }
  for (auto& [c, idx] : relevant) {
    (c->axis() == LayoutAxis::horizontal ? x : y).addConstraint(*c, idx[0], idx[1]);
  }

  // Only read while measuring. In a layout pass the container's lengths are fixed, so its fallback
  // never runs.
  Size intrinsic = measuring ? container.intrinsicContentSize() : Size{};
  x.solve([&](int i) {
    // A negative intrinsic width falls back to 0.
    if (s.parts[i].isContainer) return std::max(0.0, intrinsic.width);
    return s.parts[i].view->fittingSize().width;
  });
  y.solve([&](int i) {
    if (s.parts[i].isContainer) {
      // x.values[1] is the solved width of participant 0, the container.
      double w = x.values[1].value_or(0);
      // A negative intrinsic height gives 0. Otherwise the height is asked for at the solved
      // width.
      return intrinsic.height >= 0 ? container.intrinsicHeightForWidth(w) : 0.0;
    }
    // Subviews measure their height at their solved width, which is why the x solve must come
    // first.
    double w = std::max(0.0, x.values[2 * i + 1].value_or(0));
    return s.parts[i].view->fittingSize(w).height;
  });
  for (std::size_t i = 0; i < s.parts.size(); ++i) {
    // Any variable still open reads as 0, and lengths are floored at 0.
    s.frames.push_back(Rect::make(x.values[2 * i].value_or(0), y.values[2 * i].value_or(0),
                                  std::max(0.0, x.values[2 * i + 1].value_or(0)),
                                  std::max(0.0, y.values[2 * i + 1].value_or(0))));
  }
  return s;
}

}  // namespace

// Returns early when no direct subview is placed by constraints, skipping the solve entirely.
void LayoutPass::layoutConstrainedSubviews(View& container) {
  bool any = false;
  if (!container.placesSubviewsItself()) {
    for (auto& child : container.subviews()) any |= !child->translatesAutoresizingMaskIntoConstraints();
  }
  if (!any) return;
  Solve s = solve(container, false, std::nullopt);
  // Starts at 1 to skip the container. Only solved subviews get frames; fixed and outside
  // participants are left as they are.
  for (std::size_t i = 1; i < s.parts.size(); ++i) {
    if (s.parts[i].solved) s.parts[i].view->setFrame(s.frames[i]);
  }
}

// Solves with the view as container and returns only its solved size. The subview frames worked
// out along the way are dropped.
Size LayoutPass::fittingSize(View& view, std::optional<double> width) {
  Solve s = solve(view, true, width);
  return s.frames[0].size;
}

}  // namespace ui
