// A test that runs with the runtime started on a fresh headless backend
// (virtual clocks, desktop, keyboard and mouse, audio), and ends and resets
// everything afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/headless/headless.h"
#include "runtime/core/lifecycle.h"

class RuntimeTest : public ::testing::Test {
  protected:
    // The desktop's size; the backend's own default unless a fixture asks.
    RuntimeTest() = default;
    RuntimeTest(int32_t desktopWidth, int32_t desktopHeight)
        : desktopWidth_(desktopWidth), desktopHeight_(desktopHeight) {}

    void SetUp() override {
        ResetBackend();
        if (desktopWidth_ > 0) headless::SetDesktopSize(desktopWidth_, desktopHeight_);
        StartProgram();
    }
    void TearDown() override {
        EndProgram();
        EndProcessHeaps();
        AfterEnd();
        ResetBackend();
    }
    // Checks of what the program's end gave back, before the backend is reset.
    virtual void AfterEnd() {}

  private:
    static void ResetBackend() { headless::Reset(); }

    int32_t desktopWidth_ = 0;
    int32_t desktopHeight_ = 0;
};
