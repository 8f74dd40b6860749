// Names for the cases of parameterised tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case by its position in its table, so that test names stay the
// same from build to build (a case printed as raw bytes would name pointers).
struct CaseIndexName {
  template <class Param>
  std::string operator()(const testing::TestParamInfo<Param>& info) const {
    return "case" + std::to_string(info.index);
  }
};
