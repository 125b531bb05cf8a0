/*
 * Decides whether KWin's screenshot road is used: it asks the service's version and, from 4 on,
 * builds the KWin desktop with its one-line notice.
 */
#include "platform/kwin/KWinProbe.h"

#include "platform/kwin/KWinDesktop.h"
#include "platform/kwin/KWinTexts.h"

namespace kwin {

namespace {
constexpr std::uint32_t FirstVersionWithWindowIds = 4;
}

TKWinRoad ProbeKWin(const dbus::TBus& bus) {
  const auto version = ScreenShotVersion(bus);
  // No version or an older one: an empty road, its desktop null.
  if (!version || *version < FirstVersionWithWindowIds) return {};
  return {std::make_unique<TKWinDesktop>(bus), std::string(Msg::RoadNotice)};
}

}  // namespace kwin
