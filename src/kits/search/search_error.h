#pragma once

#include <string>

namespace search {

struct SearchError {
  enum class Code {
    invalidQuery,   // not UTF-8, or too long
    indexNotReady,  // the region's places are not indexed yet
  };
  Code code = Code::invalidQuery;
  std::string description;  // for people, says what went wrong
};

}  // namespace search
