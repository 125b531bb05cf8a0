// The window's controls, their geometry, texts, states and tab order, and the wiring
// of every control to its handler.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <map>

#include "app/ApplicationErrors.h"
#include "app/HotkeyKey.h"
#include "app/MainForm.h"
#include "gfx/Errors.h"
#include "tests/support/FakePorts.h"
#include "tests/support/qt/ModalHelper.h"
#include "tests/support/qt/QtWait.h"
#include "text/Catalogue.h"
#include "ui/design/MainWindowDesign.h"
#include "app/HotkeyStateDesktop.h"
#include "ui/qt/MainWindow.h"

namespace {

using ui::MainWindow;
namespace design = ui::design;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(MainWindow, WindowPropertiesAsDesigned) {
  MainWindow window;
  EXPECT_EQ(window.windowTitle(), U("Vantora"));
  EXPECT_EQ(window.size(), QSize(296, 324));
  EXPECT_EQ(window.minimumSize(), QSize(296, 324));  // not resizable
  EXPECT_EQ(window.maximumSize(), QSize(296, 324));
  EXPECT_EQ(window.pos(), QPoint(192, 114));
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_EQ(window.palette().color(QPalette::Window), window.palette().color(QPalette::Button));
  EXPECT_EQ(window.font().pixelSize(), 12);
  EXPECT_TRUE(window.font().family() == U("ＭＳ Ｐゴシック") || window.font().family() == U("IPAPGothic"))
      << window.font().family().toStdString();
}

// The text a widget shows, whatever its kind.
QString TextOf(QWidget* control) {
  if (auto* box = qobject_cast<QGroupBox*>(control)) return box->title();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  return QString();
}

// Every control of the design is a widget of its name, parent, place, text and state, in
// each language.
TEST(MainWindow, ControlsAreTheDesignsInEachLanguage) {
  for (const char* language : {"ja", "en"}) {
    SCOPED_TRACE(language);
    text::LanguageScope scope(language);
    MainWindow window;
    window.show();  // radio items are placed as their group gets its size
    for (const design::TControlDesign& d : design::Controls()) {
      SCOPED_TRACE(std::string(d.name));
      auto* control = window.findChild<QWidget*>(QString::fromUtf8(d.name.data(), d.name.size()));
      ASSERT_NE(control, nullptr);
      const QString parentName = control->parentWidget() == &window ? QString() : control->parentWidget()->objectName();
      EXPECT_EQ(parentName.toStdString(), d.parent);
      EXPECT_EQ(control->geometry(), QRect(d.geometry.left, d.geometry.top, d.geometry.width, d.geometry.height));
      EXPECT_EQ(TextOf(control).toStdString(), d.text.Resolve());
      if (auto* box = qobject_cast<QCheckBox*>(control)) {
        EXPECT_EQ(box->isChecked(), d.checked);
      }
      if (auto* group = dynamic_cast<ui::RadioGroup*>(control)) {
        const std::vector<std::string> items = design::RadioItems(d.name);
        ASSERT_EQ(group->Count(), static_cast<int>(items.size()));
        for (int i = 0; i < group->Count(); ++i) {
          EXPECT_EQ(group->Item(i)->text().toStdString(), items[static_cast<std::size_t>(i)]);
          const design::TRect r = design::RadioItemRect(d.geometry.width, d.geometry.height, i, group->Count());
          EXPECT_EQ(group->Item(i)->geometry(), QRect(r.left, r.top, r.width, r.height));
        }
        EXPECT_EQ(group->ItemIndex(), 0);
      }
    }
    EXPECT_GE(window.controls().edtHot->maxLength(), 32767);  // no length limit of its own
    // "&S" makes S the access key in both languages: Alt+S presses Start.
    EXPECT_EQ(window.controls().btnStart->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
  }
  MainWindow window;
  EXPECT_EQ(window.radioSave(), app::smDesktop);
  EXPECT_EQ(window.radioArea(), app::caActiveWindow);
  EXPECT_EQ(window.radioFormat(), app::ofBMP);
}

// Every text fits its control with the window's font, at 96 and at 144 dpi (the font and
// the layout scaled by 1.5, as a device pixel ratio of 1.5 draws them), in each language.
TEST(MainWindow, EveryTextFitsItsControl) {
  for (const char* language : {"ja", "en"}) {
    text::LanguageScope scope(language);
    MainWindow window;
    window.show();
    for (int dpi : {96, 144}) {
      SCOPED_TRACE(std::string(language) + " at " + std::to_string(dpi) + " dpi");
      QFont font = window.font();
      font.setPixelSize(font.pixelSize() * dpi / 96);
      const QFontMetricsF metrics(font);
      const double scale = dpi / 96.0;
      auto check = [&](QWidget* control, QString text, double room) {
        text.remove(QLatin1Char('&'));
        const double width = metrics.horizontalAdvance(text);
        EXPECT_LE(width, room * scale) << control->objectName().toStdString() << " \"" << text.toStdString()
                                       << "\" needs " << width << " of " << room * scale;
      };
      const QList<QWidget*> all = window.findChildren<QWidget*>();
      for (QWidget* control : all) {
        if (!control->isVisible()) continue;
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
          QStyleOptionButton option;
          option.initFrom(box);
          check(box, box->text(), box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width());
        } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
          QStyleOptionButton option;
          option.initFrom(radio);
          check(radio, radio->text(),
                radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).width());
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
          check(button, button->text(), button->width() - 4);  // inside the button's bevel
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
          check(group, group->title(), group->width() - 16);  // the caption between the frame's ends
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
          check(label, label->text(), label->width());
          EXPECT_LE(QFontMetrics(window.font()).height(), label->height() + 2) << "label height";
        }
      }
    }
  }
}

TEST(MainWindow, ViewReadsTheControlsAsTheyAreNow) {
  MainWindow window;
  window.controls().radioSave->SetItemIndex(1);
  window.controls().radioArea->SetItemIndex(2);
  window.controls().radioFormat->SetItemIndex(3);
  window.controls().chkCtrl->setChecked(false);
  window.controls().chkAlt->setChecked(true);
  window.controls().chkWin->setChecked(true);
  window.controls().edtHot->setText(U("ｑ"));
  window.SetEdtDir("/tmp/フォルダ/");
  EXPECT_EQ(window.radioSave(), app::smFolder);
  EXPECT_EQ(window.radioArea(), app::caDesktop);
  EXPECT_EQ(window.radioFormat(), app::ofJPEG);
  EXPECT_FALSE(window.chkCtrl());
  EXPECT_TRUE(window.chkShift());
  EXPECT_TRUE(window.chkAlt());
  EXPECT_TRUE(window.chkWin());
  EXPECT_EQ(window.edtHot(), "ｑ");  // UTF-8 bytes
  EXPECT_EQ(window.controls().edtDir->text(), U("/tmp/フォルダ/"));
  EXPECT_EQ(window.edtDir(), "/tmp/フォルダ/");
}

// The control the widget belongs to: a radio button counts as its group.
QString ControlOf(QWidget* widget) {
  if (qobject_cast<QRadioButton*>(widget)) return widget->parentWidget()->objectName();
  return widget->objectName();
}

TEST(MainWindow, TabOrderIsTheDesigns) {
  MainWindow window;
  QStringList order;
  QWidget* start = window.controls().radioSave->Item(0);
  QWidget* w = start;
  do {
    if ((w->focusPolicy() & Qt::TabFocus) && window.isAncestorOf(w)) {
      const QString control = ControlOf(w);
      if (order.isEmpty() || order.back() != control) order << control;
    }
    w = w->nextInFocusChain();
  } while (w != start);
  QStringList designed;  // tab stops only: no panel, no label
  for (const design::TControlDesign* d : design::TabOrder())
    if (d->tabIndex >= 0 && d->kind != design::TControlKind::Panel) designed << QString::fromUtf8(d->name.data(), d->name.size());
  EXPECT_EQ(order, designed);
}

// Entered with Tab or Shift+Tab, a radio group takes the focus on its selected item.
TEST(MainWindow, KeyboardEntersARadioGroupOnItsSelectedItem) {
  MainWindow window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const auto& c = window.controls();
  struct Case {
    ui::RadioGroup* group;
    int selected;
    QWidget* before;  // the control before the group in the tab order
    QWidget* after;   // and the one after it
  };
  for (const Case& k : {Case{c.radioSave, 1, c.btnDir, c.radioArea->Item(0)},
                        Case{c.radioArea, 1, c.radioSave->Item(0), c.btnStart},
                        Case{c.radioFormat, 3, c.chkWin, c.edtDir}}) {
    SCOPED_TRACE(k.group->objectName().toStdString());
    for (int selected : {0, k.selected, k.group->Count() - 1}) {
      k.group->SetItemIndex(selected);
      k.before->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), k.group->Item(selected)) << "Tab, item " << selected;
      k.after->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      EXPECT_EQ(QApplication::focusWidget(), k.group->Item(selected)) << "Shift+Tab, item " << selected;
      // And on out of the group, either way.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), k.after) << "Tab out, item " << selected;
      k.group->Item(selected)->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      EXPECT_EQ(QApplication::focusWidget(), k.before) << "Shift+Tab out, item " << selected;
    }
    // The arrow keys still move the selection within the group.
    k.group->SetItemIndex(0);
    k.group->Item(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(k.group->Item(0), Qt::Key_Down);
    EXPECT_EQ(k.group->ItemIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), k.group->Item(1));
  }
}

// Records which handler ran, in order.
struct Recorder {
  std::vector<std::string> calls;
  std::vector<int> hotkeys;
  ui::MainWindowHandlers Handlers() {
    auto named = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
    return {named("FormCreate"),   named("FormClose"),   named("btnStartClick"), named("chkCtrlClick"),
            named("edtHotChange"), named("btnDirClick"), named("btnHelpClick"),
            [this](int id) { hotkeys.push_back(id); }};
  }
};

TEST(MainWindow, EachControlDrivesItsHandler) {
  struct Case {
    const char* name;
    std::function<void(MainWindow&)> act;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"Start", [](MainWindow& w) { QTest::mouseClick(w.controls().btnStart, Qt::LeftButton); }, {"btnStartClick"}},
      {"Ctrl", [](MainWindow& w) { QTest::mouseClick(w.controls().chkCtrl, Qt::LeftButton); }, {"chkCtrlClick"}},
      {"Shift", [](MainWindow& w) { QTest::mouseClick(w.controls().chkShift, Qt::LeftButton); }, {"chkCtrlClick"}},
      {"Alt", [](MainWindow& w) { QTest::mouseClick(w.controls().chkAlt, Qt::LeftButton); }, {"chkCtrlClick"}},
      {"Win has no handler", [](MainWindow& w) { QTest::mouseClick(w.controls().chkWin, Qt::LeftButton); }, {}},
      {"each keystroke in edtHot",
       [](MainWindow& w) {
         w.controls().edtHot->setFocus();
         w.controls().edtHot->selectAll();
         QTest::keyClicks(w.controls().edtHot, "qa");
       },
       {"edtHotChange", "edtHotChange"}},
      {"folder button", [](MainWindow& w) { QTest::mouseClick(w.controls().btnDir, Qt::LeftButton); }, {"btnDirClick"}},
      {"help button", [](MainWindow& w) { QTest::mouseClick(w.controls().btnHelp, Qt::LeftButton); }, {"btnHelpClick"}},
      {"radio groups and edtDir have none",
       [](MainWindow& w) {
         QTest::mouseClick(w.controls().radioSave->Item(1), Qt::LeftButton);
         QTest::mouseClick(w.controls().radioArea->Item(2), Qt::LeftButton);
         QTest::mouseClick(w.controls().radioFormat->Item(1), Qt::LeftButton);
         QTest::keyClicks(w.controls().edtDir, "x");
       },
       {}},
      {"closing", [](MainWindow& w) { w.close(); }, {"FormClose"}},
      {"creation", [](MainWindow& w) { w.Create(); }, {"FormCreate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindow window;
    Recorder recorder;
    window.SetHandlers(recorder.Handlers(), nullptr);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    c.act(window);
    EXPECT_EQ(recorder.calls, c.expected);
  }
}

TEST(MainWindow, HotkeyPressesAreQueuedNotRunInPlace) {
  MainWindow window;
  Recorder recorder;
  window.SetHandlers(recorder.Handlers(), nullptr);
  window.PostHotKey(123);
  window.PostHotKey(7);
  EXPECT_TRUE(recorder.hotkeys.empty());
  ASSERT_TRUE(qtwait::WaitUntil([&] { return recorder.hotkeys.size() == 2u; })) << recorder.hotkeys.size();
  EXPECT_EQ(recorder.hotkeys, (std::vector<int>{123, 7}));
}

// The box's own loop runs the presses queued meanwhile; those that fail as well beep and
// open no box inside it.
TEST(MainWindow, ErrorBoxShowsTheMessageAndCaptionAndTheProgramGoesOn) {
  MainWindow window;
  testsupport::FakeShell shell;
  testsupport::FakeDesktop desktop;
  shell.programFileName = "/opt/bin/VANTORA";
  Recorder recorder;
  ui::MainWindowHandlers handlers = recorder.Handlers();
  handlers.btnHelpClick = [] { throw gfx::EFCreateError("/nowhere/1-.png", ENOENT); };
  handlers.WMHotKey = [&](int id) {
    recorder.hotkeys.push_back(id);
    throw gfx::EFCreateError("/nowhere/2-.png", ENOENT);
  };
  app::THandlerErrors errors(window, shell, desktop);
  window.SetHandlers(handlers, [&](const std::function<void()>& h) { errors.Run(h); });

  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  std::size_t hotkeysWhileOpen = 0;
  int boxesInside = 0;
  window.PostHotKey(123);  // queued before the box: its own loop delivers them
  window.PostHotKey(123);
  uitest::WhenModalShows([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    // A box opened inside this one is counted and closed, so that the test cannot hang.
    QTimer inner;
    QObject::connect(&inner, &QTimer::timeout, [&] {
      if (auto* other = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); other && other != box) {
        ++boxesInside;
        other->button(QMessageBox::Ok)->click();
      }
    });
    inner.start(10);
    ASSERT_TRUE(qtwait::WaitUntil([&] { return recorder.hotkeys.size() == 2u; })) << recorder.hotkeys.size();
    QTest::qWait(100);  // time for a box that should not open
    hotkeysWhileOpen = recorder.hotkeys.size();
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    box->button(QMessageBox::Ok)->click();
  });
  QTest::mouseClick(window.controls().btnHelp, Qt::LeftButton);  // returns once the box is closed

  EXPECT_EQ(caption, U("Vantora"));  // first character as it is, the rest in lower case
  const std::string expected = gfx::EFCreateError("/nowhere/1-.png", ENOENT).what() + std::string(".");
  EXPECT_EQ(text.toStdString(), expected);
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(hotkeysWhileOpen, 2u);
  EXPECT_EQ(boxesInside, 0);
  EXPECT_EQ(desktop.beeps, 2) << "each failed press inside the box beeps";
  // The window still works.
  QTest::mouseClick(window.controls().btnDir, Qt::LeftButton);
  EXPECT_EQ(recorder.calls.back(), "btnDirClick");
}

// The window's events run the real capture logic's handlers, as the program wires them.
void WireToForm(MainWindow& window, app::TfrmMain& form, app::THandlerErrors& errors) {
  app::TfrmMain* f = &form;  // held by pointer: the handlers outlive this call
  app::THandlerErrors* e = &errors;
  window.SetHandlers({[f] { f->FormCreate(); }, [f] { f->FormClose(); }, [f] { f->btnStartClick(); },
                      [f] { f->chkCtrlClick(); }, [f] { f->edtHotChange(); }, [f] { f->btnDirClick(); },
                      [f] { f->btnHelpClick(); }, [f](int id) { f->WMHotKey(id); }},
                     [e](const std::function<void()>& h) { e->Run(h); });
}

// The window over the real capture logic with a fake desktop: the controls reach the
// hotkey registration as the logic reads them.
TEST(MainWindow, ControlsRegisterTheHotkeyThroughTheLogic) {
  MainWindow window;
  testsupport::FakeDesktop desktop;
  testsupport::FakeShell shell;
  shell.specialFolders[app::CSIDL_DESKTOPDIRECTORY] = "/home/u/Desktop";
  app::TfrmMain form(window, desktop, shell);
  app::THandlerErrors errors(window, shell, desktop);
  WireToForm(window, form, errors);
  window.Create();
  window.show();
  EXPECT_EQ(window.edtDir(), "/home/u/Desktop/");
  EXPECT_TRUE(desktop.registerCalls.empty());

  window.controls().edtHot->selectAll();
  QTest::keyClicks(window.controls().edtHot, "q");
  ASSERT_EQ(desktop.registerCalls.size(), 1u);
  EXPECT_EQ(desktop.registerCalls.back().modifiers, app::ModifierControl | app::ModifierShift);
  EXPECT_EQ(desktop.registerCalls.back().key, 'Q');

  QTest::mouseClick(window.controls().chkWin, Qt::LeftButton);  // no handler: nothing registered
  EXPECT_EQ(desktop.registerCalls.size(), 1u);
  QTest::mouseClick(window.controls().chkCtrl, Qt::LeftButton);
  EXPECT_EQ(desktop.registerCalls.back().modifiers, app::ModifierShift | app::ModifierWin);

  QTest::mouseClick(window.controls().btnStart, Qt::LeftButton);
  EXPECT_EQ(desktop.liveRegistrations.size(), 1u);
  ASSERT_TRUE(qtwait::WaitUntil([&] { return window.isMinimized(); }));
  window.close();
  EXPECT_TRUE(desktop.liveRegistrations.empty());
}

// The window over the real capture logic, wired as the program wires it, its hotkey field
// showing each registration's outcome; created and shown.
struct FieldShownWindow {
  MainWindow window;
  testsupport::FakeDesktop desktop;
  testsupport::FakeShell shell;
  app::THotkeyStateDesktop shown{desktop, [this](const app::THotkeyOutcome& outcome) { window.ShowHotkeyOutcome(outcome); }};
  app::TfrmMain form{window, shown, shell};
  app::THandlerErrors errors{window, shell, desktop};
  FieldShownWindow() {
    WireToForm(window, form, errors);
    window.Create();
    window.show();
  }
};

// A refused registration marks the hotkey field; the next accepted one clears the mark.
// The field keeps its place and text, and no box opens.
TEST(MainWindow, RefusedHotkeyMarksTheFieldUntilACombinationIsAccepted) {
  FieldShownWindow wired;
  MainWindow& window = wired.window;
  testsupport::FakeDesktop& desktop = wired.desktop;
  QLineEdit* field = window.controls().edtHot;
  const QColor normal = field->palette().color(QPalette::Base);
  EXPECT_FALSE(window.HotkeyRefusedShown());
  EXPECT_TRUE(field->toolTip().isEmpty());

  desktop.refuseRegistrations = true;  // another program holds every combination
  field->selectAll();
  QTest::keyClicks(field, "q");
  EXPECT_TRUE(window.HotkeyRefusedShown());
  const QColor marked = field->palette().color(QPalette::Base);
  EXPECT_GT(marked.red(), marked.green() + 40) << "not red: " << marked.name().toStdString();
  EXPECT_TRUE(field->toolTip().contains(U("登録できません"))) << field->toolTip().toStdString();
  EXPECT_EQ(field->geometry(), QRect(248, 7, 32, 20));
  EXPECT_EQ(field->text(), QStringLiteral("q"));

  QTest::mouseClick(window.controls().chkAlt, Qt::LeftButton);  // still refused
  EXPECT_TRUE(window.HotkeyRefusedShown());

  desktop.refuseRegistrations = false;
  QTest::mouseClick(window.controls().chkAlt, Qt::LeftButton);  // a free combination
  EXPECT_FALSE(window.HotkeyRefusedShown());
  EXPECT_EQ(field->palette().color(QPalette::Base), normal);
  EXPECT_TRUE(field->toolTip().isEmpty());
  EXPECT_EQ(desktop.liveRegistrations.size(), 1u);
  window.close();
}

// What a Japanese input method commits: a full-width letter names its ASCII key, a kana
// names none and is refused in the field with its own reason, until a letter is typed.
TEST(MainWindow, FullWidthLetterIsItsKeyAndAKanaIsRefused) {
  FieldShownWindow wired;
  MainWindow& window = wired.window;
  testsupport::FakeDesktop& desktop = wired.desktop;
  QLineEdit* field = window.controls().edtHot;

  field->setText(U("ｑ"));
  ASSERT_FALSE(desktop.registerCalls.empty());
  EXPECT_EQ(desktop.registerCalls.back().key, 'Q');
  EXPECT_FALSE(window.HotkeyRefusedShown());

  const std::size_t registered = desktop.registerCalls.size();
  field->setText(U("あ"));
  EXPECT_EQ(desktop.registerCalls.size(), registered) << "a kana registered some key";
  EXPECT_TRUE(window.HotkeyRefusedShown());
  EXPECT_GT(field->palette().color(QPalette::Base).red(), field->palette().color(QPalette::Base).green() + 40);
  EXPECT_EQ(field->toolTip(), U(std::string(app::HotkeyNoKeyText.View()).c_str()));
  EXPECT_TRUE(desktop.liveRegistrations.empty()) << "the previous combination stays registered";

  field->setText(U("ｗ"));
  EXPECT_EQ(desktop.registerCalls.back().key, 'W');
  EXPECT_FALSE(window.HotkeyRefusedShown());
  EXPECT_TRUE(field->toolTip().isEmpty());
  window.close();
}

// The field's one entry point: a pending answer says the field waits (no longer red: nothing
// is refused yet); the desktop's later answer marks or clears it with its own word as the
// tooltip.
TEST(MainWindow, APendingOutcomeShowsTheFieldWaitingUntilTheDesktopAnswers) {
  MainWindow window;
  window.Create();
  window.ShowHotkeyOutcome({/*refused=*/true, "held elsewhere"});
  window.ShowHotkeyOutcome({/*refused=*/false, {}, /*pending=*/true});
  EXPECT_FALSE(window.HotkeyRefusedShown());
  EXPECT_TRUE(window.HotkeyToolTip().contains(U("待っています"))) << window.HotkeyToolTip().toStdString();
  window.ShowHotkeyOutcome({/*refused=*/false, "bound as Ctrl+Alt+W"});
  EXPECT_FALSE(window.HotkeyRefusedShown());
  EXPECT_EQ(window.HotkeyToolTip().toStdString(), "bound as Ctrl+Alt+W");
  window.ShowHotkeyOutcome({/*refused=*/true, {}});  // no word: the field's usual one
  EXPECT_TRUE(window.HotkeyToolTip().contains(U("登録できません"))) << window.HotkeyToolTip().toStdString();
}

}  // namespace
