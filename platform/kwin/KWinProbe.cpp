#include "platform/kwin/KWinProbe.h"

#include "platform/kwin/KWinDesktop.h"
#include "platform/kwin/KWinTexts.h"

namespace kwin {

namespace {
constexpr std::uint32_t FirstVersionWithWindowIds = 4;
}

TKWinRoad ProbeKWin() {
  std::optional<dbus::TBus> bus = dbus::TBus::Session();
  if (!bus) return {};
  const auto version = ScreenShotVersion(*bus);
  if (!version || *version < FirstVersionWithWindowIds) return {};
  return {std::make_unique<TKWinDesktop>(std::move(*bus)), std::string(Msg::RoadNotice)};
}

}  // namespace kwin
