// Tests of the screen facts.
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

namespace {

using engine::Screen;

// Changes the process-wide screen size and density, resetting first so values left by earlier code
// cannot matter, and last so these do not outlive the test.
TEST(Screen, PortraitPhoneUntilSetAndBackOnReset) {
  Screen::Reset();
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  Screen::SetResolution(720, 1280);
  Screen::SetDpi(160.0f);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  EXPECT_EQ(Screen::dpi(), 160.0f);
  Screen::Reset();
  EXPECT_EQ(Screen::width(), 1080);
}

}  // namespace
