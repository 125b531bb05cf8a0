#include "ui/qt/DesktopIdentity.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <map>

namespace ui {

namespace {

// The icon's drawings at every size the build draws, compiled in (ui/qt/CMakeLists.txt):
// they stand in when no icon theme holds the icon (a build not installed, a theme
// without it). Each is added at its own size, smallest first: the order in which the X
// window's icon property lists them.
QIcon BuiltInIcon() {
  const QDir folder(QStringLiteral(":/vantora/icon"));
  std::map<int, QString> bySize;
  for (const QString& file : folder.entryList(QDir::Files)) {
    const QString path = folder.filePath(file);
    bySize[QImageReader(path).size().width()] = path;  // square: the width is the size
  }
  QIcon icon;
  for (const auto& [size, path] : bySize) icon.addFile(path, QSize(size, size));
  return icon;
}

}  // namespace

void DeclareDesktopIdentity(QApplication& application) {
  // Wayland compositors and Plasma match the windows to the desktop file by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(VANTORA_APP_ID));
  application.setWindowIcon(QIcon::fromTheme(QStringLiteral(VANTORA_APP_ID), BuiltInIcon()));
}

}  // namespace ui
