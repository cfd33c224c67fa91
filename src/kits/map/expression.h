#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace mapkit {

// Style expressions in the JSON array form: a value is a literal or an array whose first element
// names an operator. Supported: ["get", key], ["has", key], ["zoom"], ["literal", v],
// ["==", a, b], ["!=", a, b], ["<", ...], ["<=", ...], [">", ...], [">=", ...], ["!", e],
// ["all", ...], ["any", ...], ["in", key-or-expression, v...], ["!in", ...],
// ["step", input, out0, stop1, out1, ...], ["interpolate", ["linear"], input, stop, out, ...]
// (numbers and "#rrggbb" colours), and the legacy filter forms where a comparison's first
// argument is a property name ("==", "class", "park").
using Json = nlohmann::json;

struct EvaluationContext {
  const Json* properties = nullptr;  // feature properties (an object), may be null
  double zoom = 0;
};

// Expressions nest no deeper than this; deeper ones are invalid and evaluate to null (a style
// file must not be able to exhaust the stack).
inline constexpr int kMaxExpressionDepth = 64;

// Evaluates `expression`; an unknown operator, a wrongly shaped array, operands of unexpected
// types (an interpolation stop that is not a number, say) or nesting past kMaxExpressionDepth
// evaluate to null. Never throws.
Json evaluate(const Json& expression, const EvaluationContext& context);

// True when a filter accepts a feature: a missing filter (null) accepts everything; any value but
// boolean true rejects.
bool passesFilter(const Json& filter, const EvaluationContext& context);

// A syntax check for filters and values read from style files and from callers: what is wrong
// with the expression (an unsupported operator, a wrongly shaped array, a non-numeric stop,
// nesting past kMaxExpressionDepth), or an empty string when it is valid.
std::string expressionProblem(const Json& expression);
inline bool isValidExpression(const Json& expression) {
  return expressionProblem(expression).empty();
}

}  // namespace mapkit
