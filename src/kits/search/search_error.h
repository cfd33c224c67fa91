#pragma once

#include <string>

namespace search {

struct SearchError {
  enum class Code {
    invalidQuery,   // not UTF-8, or too long
    indexNotReady,  // the region's places are not indexed yet, or there is no region
  };
  Code code = Code::invalidQuery;
  std::string description;  // for people, says what went wrong
};

// What a search or geocode asked of an index that is not built yet says.
inline SearchError indexNotReadyError() {
  return {SearchError::Code::indexNotReady,
          "Places are not indexed yet: the map region is still loading, or none could be loaded."};
}

}  // namespace search
