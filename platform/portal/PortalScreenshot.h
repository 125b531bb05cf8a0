#pragma once
// The portal's Screenshot call, made without any dialog (interactive false): the desktop
// asks the user once and remembers the answer, then hands back a file.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/portal/PortalBus.h"

namespace portal {

// The screenshot targets we ask for (AvailableTargets bits; a call names one of them).
enum : std::uint32_t { TargetScreen = 1, TargetActiveWindow = 8 };

// The targets the running portal lets a call choose; 0 where it offers no choice (before
// version 3 of the interface), which means the whole screen.
std::uint32_t AvailableScreenshotTargets(sd_bus* bus);

// Asks for a screenshot and waits for the answer, dispatching the bus meanwhile (other
// subscriptions on it keep being served). target: none for the portal's default (the
// whole screen). Returns the URI of the picture. Raises app::EScreenReadError with the
// user's text when there is no portal, it refuses, or no answer comes within timeout.
std::string TakeScreenshot(sd_bus* bus, std::optional<std::uint32_t> target, std::chrono::milliseconds timeout);

// The local path a file: URI names, percent escapes decoded; none for any other URI.
std::optional<std::string> PathOfFileUri(const std::string& uri);

}  // namespace portal
