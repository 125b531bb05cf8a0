// The hotkey is registered with MOD_NOREPEAT: a held combination posts one WM_HOTKEY, not
// one per keyboard auto-repeat. (Wine delivers the X server's repeats either way, so the
// flag's effect cannot be seen there; what is passed to the system can.)
#include <gtest/gtest.h>

#include "platform/win32/HotkeyRegistration.h"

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

}  // namespace
