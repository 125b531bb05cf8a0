#include "platform/kwin/KWinProbe.h"

#include "platform/kwin/KWinDesktop.h"
#include "platform/kwin/KWinTexts.h"

namespace kwin {

namespace {
constexpr std::uint32_t FirstVersionWithWindowIds = 4;
}

TKWinRoad ProbeKWin() {
  try {
    dbus::TBus bus = dbus::TBus::Session();
    const auto version = ScreenShotVersion(bus);
    if (!version || *version < FirstVersionWithWindowIds) return {};
    return {std::make_unique<TKWinDesktop>(std::move(bus)),
            std::string(Msg::RoadNotice)};
  } catch (const dbus::EDBusError&) {
    return {};  // no session bus
  }
}

}  // namespace kwin
