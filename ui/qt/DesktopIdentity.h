#pragma once
// What docks, task switchers and window lists know the program by.
class QApplication;

namespace ui {

// Names the program's desktop file (the application id) and gives every window the icon:
// the installed icon theme's, else the drawings built into the program.
void DeclareDesktopIdentity(QApplication& application);

}  // namespace ui
