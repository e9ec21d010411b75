// Names of parameterised test instances: a case struct's `name` field names its instance, so that
// ctest and GoogleTest list readable names instead of the case's bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

/// Name generator for INSTANTIATE_TEST_SUITE_P: the `name` field of the case (letters, digits, '_').
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};
