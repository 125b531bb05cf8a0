#include "ui/qt/QtX11Desktop.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <xcb/xcb.h>

#include "platform/linux/LinuxShell.h"
#include "platform/x11/X11Desktop.h"

namespace ui {

// Watches Qt's X events for presses of the grabbed hotkey. A press is only queued here:
// the capture runs later from the event loop, never inside the filter.
class QtX11Desktop::HotkeyEventFilter : public QAbstractNativeEventFilter {
 public:
  HotkeyEventFilter(x11::X11Desktop& desktop, std::function<void(int)> postHotKey)
      : desktop_(desktop), postHotKey_(std::move(postHotKey)) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != QByteArrayLiteral("xcb_generic_event_t") || message == nullptr) return false;
    try {
      if (auto id = desktop_.HotkeyPressed(*static_cast<const xcb_generic_event_t*>(message))) {
        postHotKey_(*id);
        return true;  // ours: Qt has no window for the root's key events
      }
    } catch (...) {
      // Queuing can only fail for want of memory; the press is lost, the program goes on.
    }
    return false;
  }

 private:
  x11::X11Desktop& desktop_;
  std::function<void(int)> postHotKey_;
};

QtX11Desktop::QtX11Desktop(xcb_connection_t* connection, const char* display, std::function<void(int)> postHotKey)
    : desktop_(std::make_unique<x11::X11Desktop>(connection, linuxshell::ScreenNumberOfDisplay(display))),
      filter_(std::make_unique<HotkeyEventFilter>(*desktop_, std::move(postHotKey))) {
  QCoreApplication::instance()->installNativeEventFilter(filter_.get());
}

QtX11Desktop::~QtX11Desktop() {
  if (QCoreApplication* application = QCoreApplication::instance())
    application->removeNativeEventFilter(filter_.get());
}

app::IDesktop& QtX11Desktop::Desktop() { return *desktop_; }

}  // namespace ui
