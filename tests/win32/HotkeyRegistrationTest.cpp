// The hotkey is registered with MOD_NOREPEAT: a held combination posts one WM_HOTKEY, not
// one per keyboard auto-repeat. (Wine delivers the X server's repeats either way, so the
// flag's effect cannot be seen there; what is passed to the system can.)
#include <gtest/gtest.h>

#include "app/HotkeyStateDesktop.h"
#include "app/MainForm.h"
#include "platform/win32/HotkeyRegistration.h"
#include "platform/win32/Win32Desktop.h"
#include "tests/support/FakePorts.h"
#include "text/Catalogue.h"

namespace {

struct Call {
  HWND window;
  int id;
  UINT modifiers, key;
};
Call lastCall{};
BOOL answer = TRUE;

BOOL WINAPI FakeRegisterHotKey(HWND window, int id, UINT modifiers, UINT key) {
  lastCall = {window, id, modifiers, key};
  return answer;
}

TEST(HotkeyRegistration, EveryCombinationIsRegisteredWithoutRepeat) {
  const HWND window = reinterpret_cast<HWND>(0x1234);
  for (UINT modifiers : {UINT(0), UINT(MOD_CONTROL | MOD_SHIFT), UINT(MOD_ALT | MOD_WIN)}) {
    answer = TRUE;
    EXPECT_TRUE(win32::RegisterWithoutRepeat(&FakeRegisterHotKey, window, 123, modifiers, 'W'));
    EXPECT_EQ(lastCall.window, window);
    EXPECT_EQ(lastCall.id, 123);
    EXPECT_EQ(lastCall.modifiers, modifiers | MOD_NOREPEAT) << modifiers;
    EXPECT_EQ(lastCall.key, UINT('W'));
  }
  answer = FALSE;
  EXPECT_FALSE(win32::RegisterWithoutRepeat(&FakeRegisterHotKey, window, 123, MOD_CONTROL, 'Q'))
      << "a refusal is reported";
}

// Keys the system treats in its own way: F12 is refused with why, Print Screen carries a
// note, every other key nothing.
TEST(HotkeyRegistration, SystemKeysSayWhatTheSystemDoesWithThem) {
  text::LanguageScope english("en");
  const auto f12 = win32::SystemKeyOutcome(VK_F12);
  ASSERT_TRUE(f12);
  EXPECT_TRUE(f12->refused);
  EXPECT_EQ(f12->tooltip, "Windows keeps F12 for debuggers: it cannot be a hotkey. Choose another key");
  const auto printScreen = win32::SystemKeyOutcome(VK_SNAPSHOT);
  ASSERT_TRUE(printScreen);
  EXPECT_FALSE(printScreen->refused);
  EXPECT_NE(printScreen->tooltip.find("Print Screen"), std::string::npos);
  for (std::uint8_t key : {std::uint8_t('W'), std::uint8_t(VK_F11), std::uint8_t('0'), std::uint8_t(' ')})
    EXPECT_FALSE(win32::SystemKeyOutcome(key)) << int(key);
}

// "{" in the field is F12's code: the field shows it refused with the reason, and nothing
// reaches the system.
TEST(HotkeyRegistration, TheFieldRefusesF12WithTheReason) {
  text::LanguageScope english("en");
  testsupport::FakeView view;
  testsupport::FakeShell shell;
  win32::Win32Desktop desktop(nullptr);
  app::THotkeyStateDesktop shown(desktop, [&](const app::THotkeyOutcome& o) { view.ShowHotkeyOutcome(o); });
  app::TfrmMain form(view, shown, shell);
  view.hot = "{";
  form.edtHotChange();
  ASSERT_EQ(view.hotkeyOutcomes.size(), 1u);
  EXPECT_TRUE(view.hotkeyOutcomes.back().refused);
  EXPECT_EQ(view.hotkeyOutcomes.back().tooltip, win32::SystemKeyOutcome(VK_F12)->tooltip);
}

}  // namespace
