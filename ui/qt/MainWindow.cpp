/*
 * Builds the Qt window from the toolkit-free design and connects it to the application's handlers.
 * The constructor creates every control in table order, keeps the named ones in c_, chains the tab
 * order from design::TabOrder, and connects each signal to a handler slot. SetHandlers must supply
 * handlers_ and runner_ before Create or any signal, since every slot goes through Run. The
 * accessors read and set the controls' state for the application. ShowHotkeyState colours the
 * hotkey field and sets its tooltip.
 */
#include "ui/qt/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleFactory>
#include <limits>

#include "ui/design/HotkeyField.h"
#include "ui/design/MainWindowDesign.h"
#include "ui/design/WindowTexts.h"

namespace ui {

namespace {

namespace design = ui::design;

// The size is passed explicitly because a string_view need not end in a null character.
QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
QRect Geometry(const design::TRect& r) { return {r.left, r.top, r.width, r.height}; }

// The designed font's stand-in on systems without it.
constexpr char FallbackFamily[] = "IPAPGothic";

QFrame* NewPanel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  // A raised, one-pixel frame around each panel.
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  return panel;
}

// One control of the design as a widget of its kind.
QWidget* NewControl(const design::TControlDesign& d, QWidget* parent) {
  // Resolved once, at construction, in the language current then.
  const QString text = Text(d.text.Resolve());
  switch (d.kind) {
    case design::TControlKind::RadioGroup: {
      QStringList items;
      for (const std::string& item : design::RadioItems(d.name)) items << Text(item);
      return new RadioGroup(parent, text, items);
    }
    case design::TControlKind::Panel: return NewPanel(parent);
    case design::TControlKind::Button: return new QPushButton(text, parent);
    case design::TControlKind::Label: return new QLabel(text, parent);
    case design::TControlKind::Edit: {
      auto* edit = new QLineEdit(text, parent);
      // Otherwise Qt's default length limit for a QLineEdit stays in force.
      if (d.unlimitedText) edit->setMaxLength(std::numeric_limits<int>::max());
      return edit;
    }
    case design::TControlKind::CheckBox: {
      auto* box = new QCheckBox(text, parent);
      box->setChecked(d.checked);
      return box;
    }
  }
  // Reached only for a value outside TControlKind.
  return nullptr;
}

}  // namespace

RadioGroup::RadioGroup(QWidget* parent, const QString& caption, const QStringList& items)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  // Each button's id is its index, so checkedId and button(i) work in item indexes.
  for (int i = 0; i < items.size(); ++i) group_->addButton(new QRadioButton(items[i], this), i);
  // Connected before SetItemIndex(0), so the first selection already sets the focus policies.
  connect(group_, &QButtonGroup::idToggled, this, [this] { TabOnSelectedItemOnly(); });
  SetItemIndex(0);
}

// Only the selected item is on the tab chain, so Tab and Shift+Tab both enter the group
// on it and leave the group with the next press; the arrow keys move within the group.
void RadioGroup::TabOnSelectedItemOnly() {
  for (QAbstractButton* item : group_->buttons())
    item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// QButtonGroup gives -1 while no item is checked.
int RadioGroup::ItemIndex() const { return group_->checkedId(); }
void RadioGroup::SetItemIndex(int index) {
  // An index with no button is ignored and leaves the selection as it was.
  if (auto* button = group_->button(index)) button->setChecked(true);
}
// The cast holds because the constructor adds only QRadioButtons.
QRadioButton* RadioGroup::Item(int index) const { return static_cast<QRadioButton*>(group_->button(index)); }
int RadioGroup::Count() const { return static_cast<int>(group_->buttons().size()); }

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  const int count = Count();
  // An empty group returns here, so RadioItemRect is never given a count of zero.
  if (count == 0) return;
  for (int i = 0; i < count; ++i) Item(i)->setGeometry(Geometry(design::RadioItemRect(width(), height(), i, count)));
}

void ApplyClassicStyle() {
  // When the "Windows" style cannot be created, the current style stays.
  if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) QApplication::setStyle(classic);
}

QFont MainWindow::DesignFont() {
  const QString designed = Text(design::FontFace);
  // The designed face is used when the system has it, else FallbackFamily. The pixel size keeps
  // the designed height at any dpi.
  const QString family = QFontDatabase::families().contains(designed) ? designed : Text(FallbackFamily);
  QFont font(family);
  font.setPixelSize(design::FontPixels);
  return font;
}

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  // No maximise button. Together with setFixedSize, the window cannot change size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowTitle(Text(design::WindowCaption));
  setFont(DesignFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));  // the button-face colour
  setPalette(colours);
  // Needed so the changed Window colour is actually painted behind the controls.
  setAutoFillBackground(true);

  // The controls in the order the window declares them, each in its parent.
  QHash<QString, QWidget*> made;
  for (const design::TControlDesign& d : design::Controls()) {
    // The table declares each panel before its controls, so its widget is already in made.
    QWidget* parentWidget = d.parent.empty() ? this : made.value(Text(d.parent));
    QWidget* control = NewControl(d, parentWidget);
    control->setObjectName(Text(d.name));
    control->setGeometry(Geometry(d.geometry));
    made.insert(control->objectName(), control);
  }
  // The field's own type sets the cast, so each field must be named as in the table.
  auto find = [&]<class W>(W*& field, const char* name) { field = static_cast<W*>(made.value(QLatin1String(name))); };
  find(c_.radioSave, "radioSave");
  find(c_.radioArea, "radioArea");
  find(c_.Panel1, "Panel1");
  find(c_.btnStart, "btnStart");
  find(c_.Panel2, "Panel2");
  find(c_.Label1, "Label1");
  find(c_.edtHot, "edtHot");
  find(c_.chkShift, "chkShift");
  find(c_.chkCtrl, "chkCtrl");
  find(c_.chkAlt, "chkAlt");
  find(c_.chkWin, "chkWin");
  find(c_.radioFormat, "radioFormat");
  find(c_.btnHelp, "btnHelp");
  find(c_.edtDir, "edtDir");
  find(c_.btnDir, "btnDir");

  // Tab order as designed; a radio group takes its place with its items.
  QList<QWidget*> order;
  for (const design::TControlDesign* d : design::TabOrder()) {
    // Panels and controls without a tab stop (Label1) are left out. A panel's children still come,
    // because TabOrder lists them after the panel.
    if (d->tabIndex < 0 || d->kind == design::TControlKind::Panel) continue;
    QWidget* control = made.value(Text(d->name));
    if (d->kind == design::TControlKind::RadioGroup) {
      auto* group = static_cast<RadioGroup*>(control);
      // All items enter the chain. Only the checked one takes Tab focus (StrongFocus), so Tab
      // lands on it.
      for (int i = 0; i < group->Count(); ++i) order << group->Item(i);
    } else {
      order << control;
    }
  }
  // setTabOrder(a, b) puts b right after a, so chaining neighbours gives the whole order.
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

  setFixedSize(design::ClientWidth, design::ClientHeight);  // client area; single border, not resizable
  move(design::WindowLeft, design::WindowTop);             // the frame's top-left

  // Every slot goes through Run, so a handler runs under runner_ through app::RunGuarded.
  connect(c_.btnStart, &QPushButton::clicked, this, [this] { Run(handlers_.btnStartClick); });
  // The three boxes share chkCtrlClick.
  for (QCheckBox* box : {c_.chkCtrl, c_.chkShift, c_.chkAlt})
    connect(box, &QCheckBox::toggled, this, [this] { Run(handlers_.chkCtrlClick); });
  connect(c_.edtHot, &QLineEdit::textChanged, this, [this] { Run(handlers_.edtHotChange); });
  connect(c_.btnDir, &QPushButton::clicked, this, [this] { Run(handlers_.btnDirClick); });
  connect(c_.btnHelp, &QPushButton::clicked, this, [this] { Run(handlers_.btnHelpClick); });
}

void MainWindow::SetHandlers(MainWindowHandlers handlers, HandlerRunner runner) {
  // Handlers and runner are replaced together and must be set before Create or any signal.
  handlers_ = std::move(handlers);
  runner_ = std::move(runner);
}

void MainWindow::Create() { Run(handlers_.FormCreate); }

void MainWindow::PostHotKey(int id) {
  QMetaObject::invokeMethod(
      this, [this, id] { Run([this, id] { if (handlers_.WMHotKey) handlers_.WMHotKey(id); }); },
      Qt::QueuedConnection);
}

void MainWindow::Run(const std::function<void()>& handler) { app::RunGuarded(runner_, handler); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // FormClose runs first; the window then closes whatever the handler did.
  Run(handlers_.FormClose);
  event->accept();
}

bool MainWindow::chkCtrl() const { return c_.chkCtrl->isChecked(); }
bool MainWindow::chkShift() const { return c_.chkShift->isChecked(); }
bool MainWindow::chkAlt() const { return c_.chkAlt->isChecked(); }
bool MainWindow::chkWin() const { return c_.chkWin->isChecked(); }
// toStdString gives UTF-8.
std::string MainWindow::edtHot() const { return c_.edtHot->text().toStdString(); }
std::string MainWindow::edtDir() const { return c_.edtDir->text().toStdString(); }
void MainWindow::SetEdtDir(const std::string& text) { c_.edtDir->setText(QString::fromStdString(text)); }

void MainWindow::SetHotkeyControls(const app::THotkeyControls& controls) {
  // Set as the window starts: the boxes' and the field's change signals stay unsent.
  const std::pair<QCheckBox*, bool> boxes[] = {
      {c_.chkCtrl, controls.ctrl}, {c_.chkShift, controls.shift}, {c_.chkAlt, controls.alt}, {c_.chkWin, controls.win}};
  for (const auto& [box, checked] : boxes) {
    // The blocker lasts until the end of this iteration, so the set runs no chkCtrlClick.
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
  }
  // Blocks textChanged until the function ends, so edtHotChange does not run.
  const QSignalBlocker quiet(c_.edtHot);
  c_.edtHot->setText(QString::fromStdString(controls.key));
}
// The enum value is used as the item index, so the enum's order must follow the items' order.
void MainWindow::SetRadioArea(app::CaptureArea area) { c_.radioArea->SetItemIndex(area); }
void MainWindow::SetRadioSave(app::SaveMethod method) { c_.radioSave->SetItemIndex(method); }
void MainWindow::SetRadioFormat(app::OutputFormat format) { c_.radioFormat->SetItemIndex(format); }

app::CaptureArea MainWindow::radioArea() const { return static_cast<app::CaptureArea>(c_.radioArea->ItemIndex()); }
app::SaveMethod MainWindow::radioSave() const { return static_cast<app::SaveMethod>(c_.radioSave->ItemIndex()); }
// An index of -1 (nothing checked) is cast as it is.
app::OutputFormat MainWindow::radioFormat() const {
  return static_cast<app::OutputFormat>(c_.radioFormat->ItemIndex());
}

void MainWindow::ShowHotkeyOutcome(const app::THotkeyOutcome& outcome) {
  const design::THotkeyFieldLook look = design::HotkeyFieldLook(outcome);
  ShowHotkeyState(look.refused, look.tooltip);
}

void MainWindow::ShowHotkeyState(bool refused, const std::string& tooltip) {
  // Remembered apart from the palette, so the state can be read back without inspecting colours.
  hotkeyRefused_ = refused;
  QLineEdit* field = c_.edtHot;
  if (refused) {
    QPalette colours = field->palette();
    constexpr design::TColour red = design::RefusedFieldColour;
    // Base is the text-entry background, so only the field's inside turns red.
    colours.setColor(QPalette::Base, QColor(red.red, red.green, red.blue));
    field->setPalette(colours);
  } else {
    field->setPalette(QPalette());  // back to the window's own colours
  }
  // An empty tooltip string removes the tooltip.
  field->setToolTip(QString::fromStdString(tooltip));
}

QString MainWindow::HotkeyToolTip() const { return c_.edtHot->toolTip(); }

void MainWindow::Minimize() { showMinimized(); }

void MainWindow::ShowErrorBox(const std::string& caption, const std::string& message) {
  // A top-level box of its own, so it shows even while this window is minimised.
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(message),
                  QMessageBox::Ok);
  // The object name lets the box be found among the application's top-level widgets.
  box.setObjectName(QStringLiteral("ErrorBox"));
  // exec blocks in its own event loop until the user presses Ok.
  box.exec();
}

}  // namespace ui
