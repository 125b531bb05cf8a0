// The portal road against the real portal frontend, with our fake backend behind it:
// captures through Screenshot and the hotkey through GlobalShortcuts, as a program on the
// desktop sees them.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "app/ports/ScreenReadError.h"
#include "output/SaveBitmap.h"
#include "platform/portal/GlobalShortcuts.h"
#include "platform/portal/PortalCapture.h"
#include "platform/portal/PortalScreenshot.h"
#include "platform/portal/PortalTexts.h"
#include "tests/support/portal/PortalSession.h"
#include "tests/support/Decoders.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TempDir.h"

namespace {

using portaltest::PortalSession;
using portaltest::PortalSessionOptions;

class PortalRoad : public ::testing::Test {
 protected:
  void Start(const PortalSessionOptions& options = {}) {
    auto picture = testsupport::NewPatternBitmap(64, 48, gfx::pf24bit, 3);
    output::SaveBitmap(*picture, picturePath_);
    session_ = std::make_unique<PortalSession>(picturePath_, options);
    bus_.emplace(session_->Connect());
  }

  // The text of the screen read error the capture raises, or "" when it raises none.
  std::string CaptureError(app::TSurface surface) {
    try {
      portal::PortalCapture(*bus_, std::chrono::seconds(20)).Capture(surface);
    } catch (const app::EScreenReadError& e) {
      return e.what();
    }
    return "";
  }

  testsupport::TempDir dir_;
  std::string picturePath_ = dir_.File("desktop.png");
  std::unique_ptr<PortalSession> session_;
  std::optional<dbus::TBus> bus_;
};

TEST_F(PortalRoad, TheWholeDesktopIsThePortalsPictureAndItsFileIsRemoved) {
  Start();
  const auto bitmap = portal::PortalCapture(*bus_, std::chrono::seconds(20)).Capture(app::TSurface::Desktop);
  const testsupport::RGBImage expected = testsupport::DecodePNG(testsupport::ReadFile(picturePath_));
  const testsupport::RGBImage actual = testsupport::ToRGB(*bitmap);
  EXPECT_EQ(actual.width, 64);
  EXPECT_EQ(actual.height, 48);
  EXPECT_EQ(actual.pixels, expected.pixels);
  EXPECT_EQ(session_->BackendStatus().shots, 1u);
  EXPECT_EQ(session_->BackendStatus().dialogs, 0u) << "the stored permission was not used";
  EXPECT_TRUE(portaltest::FilesIn(session_->ShotsDir()).empty()) << "the portal's copy is left behind";
}

TEST_F(PortalRoad, AWindowRequestEndsInItsMessageWithoutAnyScreenshotAndTheNextPressWorks) {
  Start();
  // This portal offers no active-window target: never a desktop picture instead.
  EXPECT_EQ(CaptureError(app::TSurface::Window), portal::ActiveWindowUnavailableText);
  EXPECT_EQ(CaptureError(app::TSurface::Client), portal::ClientAreaUnavailableText);
  EXPECT_EQ(session_->BackendStatus().shots, 0u);
  EXPECT_EQ(CaptureError(app::TSurface::Desktop), "");
}

TEST_F(PortalRoad, ARefusedScreenshotSaysSoAndLeavesNoFile) {
  Start({.refuseScreenshots = true});
  EXPECT_EQ(CaptureError(app::TSurface::Desktop), portal::ScreenshotRefusedText);
  EXPECT_TRUE(portaltest::FilesIn(session_->ShotsDir()).empty());
}

// A portal whose Screenshot lists the active window among its targets: a window request
// asks for that target; the client area is still refused (the portal cannot give it);
// the desktop asks for the screen.
TEST_F(PortalRoad, WhereThePortalOffersTheActiveWindowAWindowRequestAsksForIt) {
  Start({.screenshotV3 = true});
  EXPECT_EQ(CaptureError(app::TSurface::Window), "");
  EXPECT_EQ(session_->BackendStatus().lastTarget, portal::TargetActiveWindow);
  EXPECT_EQ(CaptureError(app::TSurface::Client), portal::ClientAreaUnavailableText);
  EXPECT_EQ(CaptureError(app::TSurface::Desktop), "");
  EXPECT_EQ(session_->BackendStatus().lastTarget, portal::TargetScreen);
  EXPECT_EQ(session_->BackendStatus().shots, 2u);
  EXPECT_TRUE(portaltest::FilesIn(session_->ShotsDir()).empty());
}

class PortalShortcuts : public PortalRoad {
 protected:
  void Bind(const std::string& trigger) {
    outcomes_.clear();
    shortcuts_->Bind(trigger);
    ASSERT_TRUE(portaltest::PumpUntil(*bus_, [&] { return !outcomes_.empty(); })) << "no answer";
  }
  void MakeShortcuts() {
    shortcuts_ = std::make_unique<portal::GlobalShortcuts>(
        *bus_, [&] { ++presses_; }, [&](const portal::TShortcutOutcome& o) { outcomes_.push_back(o); });
  }

  std::unique_ptr<portal::GlobalShortcuts> shortcuts_;
  std::vector<portal::TShortcutOutcome> outcomes_;
  int presses_ = 0;
};

TEST_F(PortalShortcuts, BoundWithTheWindowsTriggerThenPressedThenRekeyedByTheDesktop) {
  Start();
  ASSERT_TRUE(portal::GlobalShortcuts::Offered(*bus_));
  MakeShortcuts();
  Bind("CTRL+SHIFT+w");
  ASSERT_TRUE(outcomes_.back().bound);
  EXPECT_EQ(outcomes_.back().trigger, "CTRL+SHIFT+w");
  EXPECT_EQ(session_->BackendStatus().preferredTrigger, "CTRL+SHIFT+w");

  session_->Press();
  EXPECT_TRUE(portaltest::PumpUntil(*bus_, [&] { return presses_ == 1; }));

  // The key the desktop settles on later (the user changed it in its settings).
  outcomes_.clear();
  session_->ChangeTrigger("Ctrl+Alt+P");
  ASSERT_TRUE(portaltest::PumpUntil(*bus_, [&] { return !outcomes_.empty(); }));
  EXPECT_TRUE(outcomes_.back().bound);
  EXPECT_EQ(outcomes_.back().trigger, "Ctrl+Alt+P");

  // A new combination replaces the binding: one new session, presses reach it.
  Bind("ALT+Print");
  EXPECT_EQ(session_->BackendStatus().bindings, 2u);
  session_->Press();
  EXPECT_TRUE(portaltest::PumpUntil(*bus_, [&] { return presses_ == 2; }));

  // Unbound: a press of the old session is not ours any more.
  shortcuts_->Unbind();
  session_->Press();
  portaltest::PumpUntil(*bus_, [] { return false; }, 500);
  EXPECT_EQ(presses_, 2);
}

// GNOME 48 answers code 2 whether its dialog was accepted or cancelled: the results
// decide. With our shortcut in them it is bound on their key; without, refused, as a
// plain refusal (code 2, nothing) is.
TEST_F(PortalShortcuts, AnAnswerOfOtherIsBoundOnlyWithTheShortcutInItsResults) {
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted ? "accepted" : "refused");
    Start({.refuseBindings = !accepted, .bindAnswersOther = true});
    MakeShortcuts();
    Bind("CTRL+SHIFT+w");
    EXPECT_EQ(outcomes_.back().bound, accepted);
    EXPECT_EQ(outcomes_.back().trigger, accepted ? "CTRL+SHIFT+w" : "");
    if (accepted) {
      session_->Press();
      EXPECT_TRUE(portaltest::PumpUntil(*bus_, [&] { return presses_ == 1; }));
    }
    shortcuts_.reset();
  }
}

// With no portal on the bus every call fails. The capture raises one message, the text the
// user reads with the bus's own error in it; a binding is refused with that error for the
// field; nothing goes to stderr beside them.
TEST(PortalFailures, WithNoPortalOnTheBusEachFailureIsReportedOnceWithTheBussError) {
  testsupport::TempDir dir;
  // A configuration of its own (not the session's): no service directory, so nothing is
  // started for a name nobody owns.
  const testsupport::PrivateBus daemon(dir.Path(), {.admitEveryUser = true});
  const dbus::TBus bus = daemon.Connect();
  constexpr std::string_view portalName = "org.freedesktop.portal.Desktop";  // in the daemon's words
  testing::internal::CaptureStderr();
  std::string message;
  try {
    portal::TakeScreenshot(bus, std::nullopt, std::chrono::seconds(5));
  } catch (const app::EScreenReadError& e) {
    message = e.what();
  }
  std::vector<portal::TShortcutOutcome> outcomes;
  portal::GlobalShortcuts shortcuts(bus, [] {}, [&](const portal::TShortcutOutcome& o) { outcomes.push_back(o); });
  shortcuts.Bind("CTRL+q");
  const bool answered = portaltest::PumpUntil(bus, [&] { return !outcomes.empty(); });
  const std::string printed = testing::internal::GetCapturedStderr();

  const std::string_view unavailable = portal::ScreenshotUnavailableText.View();
  EXPECT_TRUE(message.starts_with(unavailable.substr(0, unavailable.find("%1")))) << message;
  EXPECT_NE(message.find(portalName), std::string::npos) << message;
  ASSERT_TRUE(answered);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes.back().bound);
  EXPECT_NE(outcomes.back().failure.find(portalName), std::string::npos) << outcomes.back().failure;
  EXPECT_EQ(printed, "");
}

}  // namespace
