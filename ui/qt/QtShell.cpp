#include "ui/qt/QtShell.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace ui {

void QtShell::ShellOpen(const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

std::optional<std::string> QtShell::BrowseForFolder(const std::string& title) {
  // Qt's own dialog: folders only, starting at the top of the file system, with nothing
  // chosen in advance (the folder field's text is not offered).
  const QString chosen = QFileDialog::getExistingDirectory(
      owner_, QString::fromStdString(title), QStringLiteral("/"),
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

}  // namespace ui
