#pragma once
// The name of a parameterised test's row, from the row's own `label` field, else its
// `name` field (a row with both keeps its data in `name`):
//   INSTANTIATE_TEST_SUITE_P(Rows, Suite, ::testing::Values(...), testkit::RowName());
#include <gtest/gtest.h>

#include <string>

namespace testkit {

struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        if constexpr (requires { info.param.label; }) return std::string(info.param.label);
        else return std::string(info.param.name);
    }
};

}  // namespace testkit
