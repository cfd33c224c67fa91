/*
 * Evaluates style expressions written as JSON arrays whose first element names an operator,
 * against one feature's properties and a zoom. It also checks them for malformed shapes. evaluate
 * walks the tree through evaluateAt with a depth counter and a flag, so nesting past
 * kMaxExpressionDepth makes the whole result null instead of a partial one. passesFilter lets a
 * feature through only when its filter yields exactly true. Evaluation is lenient and turns
 * malformed input into null or false, while expressionProblem walks the same tree and reports the
 * first malformed operator it meets.
 */
#include "kits/map/expression.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "kits/map/style_sheet.h"

namespace mapkit {
namespace {

const std::set<std::string>& knownOperators() {
  static const std::set<std::string> ops = {
      "get", "has", "zoom", "literal", "==", "!=",  "<",    "<=",          ">",
      ">=",  "!",   "all",  "any",     "in", "!in", "step", "interpolate", "linear"};
  return ops;
}

bool isOperatorArray(const Json& e) {
  return e.is_array() && !e.empty() && e[0].is_string();
}

Json property(const EvaluationContext& context, const std::string& key) {
  // Without properties, or with a non-object, every lookup is null, so 'get' yields null and 'has'
  // yields false.
  if (!context.properties || !context.properties->is_object()) return nullptr;
  auto it = context.properties->find(key);
  return it == context.properties->end() ? Json(nullptr) : *it;
}

// Numbers compare by value whatever their JSON kind, so 1 and 1.0 are equal; anything else uses
// JSON equality.
bool numericEqual(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
  return a == b;
}

std::optional<bool> compare(const std::string& op, const Json& a, const Json& b) {
  if (op == "==") return numericEqual(a, b);
  if (op == "!=") return !numericEqual(a, b);
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    return x >= y;
  }
  if (a.is_string() && b.is_string()) {
    const auto& x = a.get_ref<const std::string&>();
    const auto& y = b.get_ref<const std::string&>();
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    return x >= y;
  }
  // Mixed or unordered operand kinds never satisfy an ordering comparison.
  return false;
}

Json interpolateValues(const Json& a, const Json& b, double t) {
  if (a.is_number() && b.is_number()) return a.get<double>() + (b.get<double>() - a.get<double>()) * t;
  auto ca = parseStyleColor(a), cb = parseStyleColor(b);
  if (ca && cb) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    // Colours are mixed per channel; red, green and blue are written on a 0 to 255 scale and alpha
    // on 0 to 1.
    return "rgba(" + std::to_string(mix(ca->red, cb->red) * 255) + "," +
           std::to_string(mix(ca->green, cb->green) * 255) + "," +
           std::to_string(mix(ca->blue, cb->blue) * 255) + "," + std::to_string(mix(ca->alpha, cb->alpha)) +
           ")";
  }
  // Values that are neither two numbers nor two colours switch from the first to the second
  // halfway.
  return t < 0.5 ? a : b;
}

// `tooDeep` is set when the nesting limit cut the evaluation short: the whole result is then null.
Json evaluateAt(const Json& e, const EvaluationContext& context, int depth, bool& tooDeep) {
  if (!e.is_array()) return e;
  // The depth test comes before the operator test, so even a plain array nested too deep trips the
  // limit.
  if (depth > kMaxExpressionDepth) {
    tooDeep = true;
    return nullptr;
  }
  if (!isOperatorArray(e)) return e;  // a plain array value, e.g. a dash pattern
  const std::string& op = e[0].get_ref<const std::string&>();
  const std::size_t n = e.size();
  const auto at = [&](const Json& inner) { return evaluateAt(inner, context, depth + 1, tooDeep); };
  // In the legacy filter form a comparison's first argument is a property name.
  const auto operand = [&](const Json& inner) {
    // A bare string is looked up, so ["==", "class", "park"] compares the feature's class with
    // "park"; any other operand is evaluated.
    return inner.is_string() ? property(context, inner.get<std::string>()) : at(inner);
  };
  if (op == "get")
    return n == 2 && e[1].is_string() ? property(context, e[1].get<std::string>()) : Json(nullptr);
  if (op == "has") return n == 2 && e[1].is_string() && !property(context, e[1].get<std::string>()).is_null();
  if (op == "zoom") return context.zoom;
  if (op == "literal") return n == 2 ? e[1] : Json(nullptr);
  if (op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=") {
    if (n != 3) return nullptr;
    auto result = compare(op, operand(e[1]), at(e[2]));
    return result ? Json(*result) : Json(nullptr);
  }
  // Only an exact true negates to false: null or any non-boolean gives true.
  if (op == "!") return n == 2 ? Json(!(at(e[1]) == Json(true))) : Json(nullptr);
  // Stops at the first operand that is not exactly true; with no operands 'all' is true and 'any'
  // below is false.
  if (op == "all") {
    for (std::size_t i = 1; i < n; ++i)
      if (at(e[i]) != Json(true)) return false;
    return true;
  }
  if (op == "any") {
    for (std::size_t i = 1; i < n; ++i)
      if (at(e[i]) == Json(true)) return true;
    return false;
  }
  if (op == "in" || op == "!in") {
    if (n < 2) return nullptr;
    const Json needle = operand(e[1]);
    bool found = false;
    // ["in", x, ["literal", [a, b]]] or the legacy ["in", key, a, b, ...].
    if (n == 3 && isOperatorArray(e[2]) && e[2][0] == "literal" && e[2].size() == 2 && e[2][1].is_array()) {
      // The short-circuit skips further comparisons once a match is found; in the legacy form the
      // remaining values are then not evaluated either.
      for (const auto& v : e[2][1]) found = found || numericEqual(needle, v);
    } else {
      for (std::size_t i = 2; i < n; ++i) found = found || numericEqual(needle, at(e[i]));
    }
    return op == "in" ? found : !found;
  }
  if (op == "step") {
    // ["step", input, out0, stop1, out1, stop2, out2, ...]
    if (n < 3 || n % 2 == 0) return nullptr;
    const Json input = at(e[1]);
    if (!input.is_number()) return at(e[2]);
    const double x = input.get<double>();
    Json out = e[2];
    // Example: ["step", ["zoom"], "a", 10, "b", 14, "c"] at zoom 12 starts at "a", takes "b"
    // because 12 ≥ 10, and stops at 14, giving "b"; a stop that is not a number ends the search.
    for (std::size_t i = 3; i + 1 < n; i += 2) {
      if (!e[i].is_number() || x < e[i].get<double>()) break;
      out = e[i + 1];
    }
    return at(out);
  }
  if (op == "interpolate") {
    // ["interpolate", ["linear"], input, stop1, out1, stop2, out2, ...]
    if (n < 5 || n % 2 == 0) return nullptr;
    const Json input = at(e[2]);
    if (!input.is_number()) return nullptr;
    for (std::size_t i = 3; i < n; i += 2)
      if (!e[i].is_number()) return nullptr;
    const double x = input.get<double>();
    // The curve type in e[1] is not read here; inputs at or below the first stop take its output.
    if (x <= e[3].get<double>()) return at(e[4]);
    for (std::size_t i = 3; i + 3 < n; i += 2) {
      const double x0 = e[i].get<double>(), x1 = e[i + 2].get<double>();
      if (x < x1) {
        // Example: stops 10→1 and 14→5 at zoom 12 give t = 0.5 and 1 + (5 − 1) × 0.5 = 3; stops
        // out of order give t = 1.
        const double t = x1 > x0 ? (x - x0) / (x1 - x0) : 1;
        return interpolateValues(at(e[i + 1]), at(e[i + 3]), t);
      }
    }
    // Inputs at or past the last stop take the last output.
    return at(e[n - 1]);
  }
  return nullptr;
}

}  // namespace

Json evaluate(const Json& e, const EvaluationContext& context) {
  bool tooDeep = false;
  Json value = evaluateAt(e, context, 1, tooDeep);
  return tooDeep ? Json(nullptr) : value;
}

bool passesFilter(const Json& filter, const EvaluationContext& context) {
  // A missing filter lets every feature through.
  if (filter.is_null()) return true;
  return evaluate(filter, context) == Json(true);
}

namespace {

bool isComparison(const std::string& op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

std::string problemAt(const Json& e, int depth) {
  // Plain values and plain arrays are neither checked nor descended into.
  if (!isOperatorArray(e)) return {};
  if (depth > kMaxExpressionDepth)
    return "the expression nests deeper than " + std::to_string(kMaxExpressionDepth) + " levels";
  const std::string& op = e[0].get_ref<const std::string&>();
  // 'linear' is listed but rejected as an operator: it is accepted only as interpolate's curve
  // type, whose slot the recursion below skips.
  if (!knownOperators().count(op) || op == "linear") return "unknown operator '" + op + "'";
  if (op == "literal") return e.size() == 2 ? std::string() : "'literal' takes one value";
  const std::size_t n = e.size();
  if (op == "interpolate" && (n < 5 || n % 2 == 0 || e[1] != Json::array({"linear"})))
    return "'interpolate' needs [\"linear\"], an input and pairs of stop and output";
  if (op == "step" && (n < 3 || n % 2 == 0))
    return "'step' needs an input, an output and pairs of stop and output";
  if (op == "interpolate" || op == "step")
    for (std::size_t i = 3; i < n; i += 2)
      if (!e[i].is_number()) return "'" + op + "' has a stop that is not a number";
  if (isComparison(op) && n != 3) return "'" + op + "' takes two operands";
  if ((op == "get" || op == "has") && (n != 2 || !e[1].is_string()))
    return "'" + op + "' takes one property name";
  // The curve type of an interpolation is no expression of its own.
  for (std::size_t i = op == "interpolate" ? 2 : 1; i < n; ++i)
    if (std::string problem = problemAt(e[i], depth + 1); !problem.empty()) return problem;
  return {};
}

}  // namespace

// An empty result means no problem was found; otherwise it describes the first one met,
// depth-first and left to right.
std::string expressionProblem(const Json& e) {
  return problemAt(e, 1);
}

}  // namespace mapkit
