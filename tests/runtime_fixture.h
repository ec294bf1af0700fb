// A test that runs with the runtime started, on fresh virtual clocks, and
// ended afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "runtime/core/lifecycle.h"

class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::ResetClocks();
        StartProgram();
    }
    void TearDown() override {
        EndProgram();
        EndProcessHeaps();
    }
};
