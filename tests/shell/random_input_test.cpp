// Random real input into the main window with its views, from a seed:
// clicks, drags and wheel turns with modifiers over the tool bar, the menus,
// the multi-track view, the track headers, the piano editor and the speech
// grid; the program's keys, typed text and dropped files; its dialogs, message
// boxes, file dialogs and popup menus answered at random. The program must
// live through it (a crash or a sanitizer report ends the run, after the
// seed was printed), and every project it saves must read back.
//
// ZOVA_RANDOM_SEED chooses the seed, ZOVA_RANDOM_INPUTS how many inputs;
// ZOVA_RANDOM_TRACE=1 prints each input before it is given.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include "answers.h"
#include "app.h"
#include "kit_widget.h"
#include "piano_editor_wnd.h"
#include "project_file.h"
#include "shell_test_support.h"
#include "speak_grid_wnd.h"

namespace shell_test {
namespace {

// Text that is not an unsigned number, such as "-5" or "abc", counts as not given, while "0" is a
// valid seed. A run without the variable takes the same fixed seed each time.
unsigned SeedFromEnvironment() {
  bool given = false;
  const unsigned seed = qEnvironmentVariable("ZOVA_RANDOM_SEED").toUInt(&given);
  return given ? seed : 20240601u;
}

// Unset, non-numeric, zero and negative values lead to 2000 inputs.
int InputCountFromEnvironment() {
  bool given = false;
  const int count = qEnvironmentVariable("ZOVA_RANDOM_INPUTS").toInt(&given);
  return given && count > 0 ? count : 2000;
}

// What a user can press: the accelerators, the tool and lane keys, the
// keyboard piano and the keys of lists and edits.
struct KeyPress {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};
const KeyPress PROGRAM_KEYS[] = {
    {Qt::Key_N, Qt::ControlModifier},     {Qt::Key_O, Qt::ControlModifier},
    {Qt::Key_S, Qt::ControlModifier},     {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_Z, Qt::ControlModifier},     {Qt::Key_Y, Qt::ControlModifier},
    {Qt::Key_Backspace, Qt::AltModifier}, {Qt::Key_X, Qt::ControlModifier},
    {Qt::Key_C, Qt::ControlModifier},     {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_A, Qt::ControlModifier},     {Qt::Key_F1, Qt::NoModifier},
    {Qt::Key_F2, Qt::NoModifier},         {Qt::Key_F3, Qt::NoModifier},
    {Qt::Key_F4, Qt::NoModifier},         {Qt::Key_F5, Qt::NoModifier},
    {Qt::Key_F7, Qt::NoModifier},         {Qt::Key_F8, Qt::NoModifier},
    {Qt::Key_F9, Qt::NoModifier},         {Qt::Key_F10, Qt::NoModifier},
    {Qt::Key_F11, Qt::NoModifier},        {Qt::Key_F12, Qt::NoModifier},
    {Qt::Key_Delete, Qt::NoModifier},     {Qt::Key_Tab, Qt::NoModifier},
    {Qt::Key_Space, Qt::NoModifier},      {Qt::Key_Return, Qt::NoModifier},
    {Qt::Key_Escape, Qt::NoModifier},     {Qt::Key_Left, Qt::NoModifier},
    {Qt::Key_Right, Qt::NoModifier},      {Qt::Key_Up, Qt::NoModifier},
    {Qt::Key_Down, Qt::ShiftModifier},    {Qt::Key_Home, Qt::NoModifier},
    {Qt::Key_End, Qt::NoModifier},        {Qt::Key_Z, Qt::NoModifier},
    {Qt::Key_S, Qt::NoModifier},          {Qt::Key_Q, Qt::NoModifier},
    {Qt::Key_2, Qt::NoModifier},          {Qt::Key_BracketLeft, Qt::NoModifier},
    {Qt::Key_Slash, Qt::NoModifier},      {Qt::Key_Alt, Qt::NoModifier},
};
// Pick gives each entry the same chance, so the three NoModifier entries leave half of the mouse
// inputs plain and give Ctrl, Shift and Alt one sixth each.
const Qt::KeyboardModifiers MODIFIERS[] = {Qt::NoModifier,      Qt::NoModifier,    Qt::NoModifier,
                                           Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier};
// Lyrics, pinyin, numbers for the dialogs' fields, and text that is none.
const QString TEXTS[] = {QStringLiteral("你好"), QStringLiteral("啦啦啦"), QStringLiteral("ni hao"),
                         QStringLiteral("120"),  QStringLiteral("4"),      QStringLiteral("-3"),
                         QStringLiteral("0"),    QStringLiteral("99999"),  QStringLiteral("天气很好，我们去唱歌吧"),
                         QStringLiteral("a1"),   QStringLiteral(" "),      QStringLiteral("1.5")};

// One generator, rng, decides both the inputs and the answers to what they open. An input whose
// click opens a modal dialog stays inside that call until the dialog ends, so the answers come
// from the responders and from a timer that fires in the nested event loop. One more or one fewer
// draw anywhere shifts every later choice for the same seed.
class RandomInputTest : public ShellTest {
protected:
  // The responders are in place before the main window opens, so a question asked during opening
  // gets an answer too. Draws made that early come from the default-seeded generator; the test
  // body seeds it afresh afterwards.
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    CopyFixtures();
    kit::SetMessageBoxResponder([this](const kit::MessageBoxRequest& r) { return AnswerBox(r); });
    kit::SetFileDialogResponder([this](const kit::FileDialogRequest& r) { return AnswerFileDialog(r); });
    kit::SetPopupResponder([this](const kit::PopupRequest& r) { return AnswerPopup(r); });
    // Reports the link as opened without starting anything outside the test.
    kit::SetUrlOpener([](const QString&) { return true; });
    OpenMainFrame();
    // The timer also fires within a dialog's own event loop, which is what lets ServeModalRuns end
    // a dialog while the input that opened it is still waiting.
    modalServer.setInterval(5);
    QObject::connect(&modalServer, &QTimer::timeout, [this] { ServeModalRuns(); });
    modalServer.start();
  }
  void TearDown() override {
    // Stopped first, so that no tick drives a window while the fixture is being taken down.
    modalServer.stop();
    kit::SetPopupResponder(nullptr);
    kit::SetUrlOpener(nullptr);
    ShellTest::TearDown();
  }

  // The small files of the readers' fuzz seeds, to open and import.
  void CopyFixtures() {
    for (const char* kind : {"midi", "nn", "wav_header"}) {
      const QDir seeds(QStringLiteral(ZOVA_FUZZ_DIR "/%1/seeds").arg(QLatin1String(kind)));
      for (const QString& name : seeds.entryList(QDir::Files)) {
        // QFile::copy refuses to overwrite, so a name found in two of the seed folders would fail
        // here.
        ASSERT_TRUE(QFile::copy(seeds.filePath(name), folder.filePath(name)));
      }
    }
  }

  // The list must not be empty: with size 0 the upper bound wraps around and the index lies
  // outside. Callers test for that first or start the list with one fixed entry.
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(rng)];
  }
  // Also takes braced lists such as Pick({IDYES, IDNO}), which bind as a temporary array. The
  // returned reference then lasts only to the end of the full expression, so the result has to be
  // copied, as the callers with such lists do.
  template <class T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
  }
  // Draws from 0 to n - 1; n must be at least 1.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  // Chance(25) holds for the draws 0 to 24 out of 0 to 99.
  bool Chance(int percent) { return Below(100) < percent; }

  // Lines written from a responder or the timer carry the number of the input that is still
  // running, which ties an answer to what caused it. The flush gets the last line out before a
  // crash.
  void Trace(const QString& what) {
    if (qEnvironmentVariableIntValue("ZOVA_RANDOM_TRACE")) {
      std::fprintf(stderr, "input %d: %s\n", step, qPrintable(what));
      std::fflush(stderr);
    }
  }

  int AnswerBox(const kit::MessageBoxRequest& r) {
    Trace(QStringLiteral("message box %1").arg(kit::ToQString(r.text)));
    // The mask drops the icon and default-button flags, leaving the set of buttons. Only an answer
    // the box really offers is given; types not listed get IDOK.
    switch (r.type & MB_TYPEMASK) {
      case MB_OKCANCEL:
        return Pick({IDOK, IDCANCEL});
      case MB_YESNO:
        return Pick({IDYES, IDNO});
      case MB_YESNOCANCEL:
        return Pick({IDYES, IDNO, IDCANCEL});
      default:
        return IDOK;
    }
  }

  // Open: a file of the folder with an extension the dialog offers, or one
  // that is not there; save: a new name, Chinese at times. A quarter cancel.
  kit::FileDialogAnswer AnswerFileDialog(const kit::FileDialogRequest& r) {
    const kit::FileDialogAnswer answer = ChooseFile(r);
    Trace(QStringLiteral("file dialog %1").arg(kit::ToQString(answer.path)));
    return answer;
  }
  kit::FileDialogAnswer ChooseFile(const kit::FileDialogRequest& r) {
    if (Chance(25)) return {IDCANCEL, CString()};
    if (!r.open) {
      // The counter goes up with each save that is not cancelled and is shared by both name forms,
      // so saves run like saved1, 工程2, saved3 and do not reuse a name.
      const QString name = (Chance(30) ? QStringLiteral("工程%1.") : QStringLiteral("saved%1.")).arg(++saves) +
                           kit::ToQString(r.defaultExt);
      return {IDOK, kit::FromQString(folder.filePath(name))};
    }
    // The missing file is a candidate in every open dialog, which also keeps the list from being
    // empty when no file matches the filters.
    std::vector<QString> candidates{folder.filePath(QStringLiteral("missing.zvp"))};
    for (const QString& filter : r.filters) {
      // The patterns are read from the last parenthesis on, so an earlier one in the description
      // does no harm: "MIDI (*.mid *.midi)" gives "*.mid *.midi)", loses its last character and
      // splits into two patterns. A file matched by two filters is listed twice and so is likelier
      // to be picked.
      const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
      const QStringList patterns = filter.mid(open + 1).chopped(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      for (const QString& name : QDir(folder.path()).entryList(patterns, QDir::Files)) {
        candidates.push_back(folder.filePath(name));
      }
    }
    return {IDOK, kit::FromQString(Pick(candidates))};
  }

  // Walks submenus recursively and gathers only what a user could choose: items with id 0, such as
  // separators, and grayed or disabled items are passed over.
  static void CollectCommands(CMenu* menu, std::vector<UINT>& commands) {
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
      if (CMenu* sub = menu->GetSubMenu(static_cast<int>(i))) {
        CollectCommands(sub, commands);
        continue;
      }
      const UINT id = menu->GetMenuItemID(static_cast<int>(i));
      if (id != 0 && !(menu->GetMenuState(i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))) commands.push_back(id);
    }
  }
  UINT AnswerPopup(const kit::PopupRequest& r) {
    // 0 stands for choosing nothing. It keeps the list filled when no command is enabled; with
    // four enabled commands the popup is dismissed one time in five.
    std::vector<UINT> commands{0};
    CollectCommands(CMenu::FromHandle(r.menu), commands);
    return Pick(commands);
  }

  // What waits for a person while an input runs: a popup of a Qt widget
  // inside a control (a list's scroll bar, an edit's menu, a combo box's
  // list) gets an item or Escape; a program dialog in its modal run gets a
  // few clicks and typed texts, then its OK, its Cancel, Return or Escape,
  // and one that stays is cancelled after a few rounds. The menu bar's own
  // menus are left to the input that opened them.
  void ServeModalRuns() {
    // Serving a popup or dialog handles events itself, and the timer can fire again in there. Such
    // a nested tick returns here, so two rounds never drive the same dialog at once.
    if (serving) return;
    serving = true;
    // A popup is answered before the dialog beneath it, because an open popup takes the mouse and
    // keys that the dialog's controls should get.
    if (QWidget* popup = QApplication::activePopupWidget(); popup && !inMenuBar) {
      AnswerQtPopup(popup);
    } else if (CZovaDialog* dialog = ShownDialog()) {
      DriveDialog(*dialog);
    }
    serving = false;
  }
  void AnswerQtPopup(QWidget* popup) {
    Trace(QStringLiteral("popup %1").arg(QLatin1String(popup->metaObject()->className())));
    QWindow* window = WindowOf(popup);
    auto* menu = qobject_cast<QMenu*>(popup);
    const std::vector<QAction*> items = menu ? ItemsToChoose(menu) : std::vector<QAction*>();
    if (!items.empty() && Chance(50)) {
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(Pick(items)).center());
    } else if (!menu && Chance(50)) {
      // Counts down to 0 inclusive, so Below(3) gives one to three steps down before Return takes
      // the entry.
      for (int i = Below(3); i >= 0; --i) QTest::keyClick(window, Qt::Key_Down);
      QTest::keyClick(window, Qt::Key_Return);
    }
    // The popup may be gone by now, so its pointer is only compared. Escape goes out only if that
    // same popup is still the active one, in which case its window exists as well.
    if (QApplication::activePopupWidget() == popup) QTest::keyClick(window, Qt::Key_Escape);
    kit::ProcessEvents();
  }
  void DriveDialog(CZovaDialog& dialog) {
    // A new entry starts at 0, so the first round is 1. From round 7 on EndDialog is told to
    // cancel, which bounds how long a dialog that refuses its other endings can hold up an input.
    const int round = ++dialogRounds[&dialog];
    Trace(QStringLiteral("dialog %1 round %2").arg(dialog.GetSkinWindowId()).arg(round));
    const QList<QWidget*> controls = dialog.GetWidget()->findChildren<QWidget*>();
    // Up to three tries; a hidden control uses one up. A click or typed text may end the dialog,
    // so ShownDialog is asked again before each use, and the dialog's address is only compared
    // until it is known to be running still.
    for (int i = Below(4); i > 0 && !controls.isEmpty() && ShownDialog() == &dialog; --i) {
      QWidget* control = controls[Below(static_cast<int>(controls.size()))];
      if (!control->isVisible() || QApplication::activePopupWidget()) continue;
      ClickAt(control, RandomPoint(control->rect()), Qt::LeftButton, Qt::NoModifier);
      if (Chance(60) && ShownDialog() == &dialog && !QApplication::activePopupWidget()) TypeText(Pick(TEXTS));
    }
    if (ShownDialog() == &dialog && !QApplication::activePopupWidget()) EndDialog(dialog, round > 6);
  }
  CZovaDialog* ShownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* widget = dynamic_cast<kit::KitWidget*>(w);
      auto* dialog = widget && widget->isVisible() ? dynamic_cast<CZovaDialog*>(widget->Owner()) : nullptr;
      // A visible dialog counts only while its modal loop runs; one that is not yet in its loop,
      // or has left it, is not driven.
      if (dialog && kit::IsInModalLoop(dialog)) return dialog;
    }
    return nullptr;
  }
  void EndDialog(CZovaDialog& dialog, bool cancel) {
    CWnd* ok = dialog.GetDlgItem(IDC_BTN_OK);
    CWnd* cancelButton = dialog.GetDlgItem(IDC_BTN_CANCEL);
    // A dialog without a cancel button falls through to the random endings even when it is to be
    // cancelled.
    if (cancel && cancelButton) return Click(cancelButton);
    // A missing button passes its share on to the next ending. With both buttons the four endings
    // are equally likely; with neither, Return has three chances in four and Escape one.
    switch (Below(4)) {
      case 0:
        if (ok) return Click(ok);
        [[fallthrough]];
      case 1:
        if (cancelButton) return Click(cancelButton);
        [[fallthrough]];
      case 2:
        return Key(&dialog, Qt::Key_Return);
      default:
        return Key(&dialog, Qt::Key_Escape);
    }
  }

  QWindow* Window() { return frame->GetWidget()->window()->windowHandle(); }
  // An empty rectangle counts as one pixel wide and high, which keeps Below's argument at 1 or
  // more and yields the top left corner.
  CPoint RandomPoint(const QRect& r) {
    return CPoint(r.left() + Below(std::max(1, r.width())), r.top() + Below(std::max(1, r.height())));
  }
  // Mouse events are given to the window, not to the widget, so that Qt finds the receiver as it
  // does for real input. The point therefore has to be in window coordinates.
  static QPoint InWindow(QWidget* widget, CPoint p) { return widget->mapTo(widget->window(), QPoint(p.x, p.y)); }
  static QWindow* WindowOf(QWidget* widget) { return widget->window()->windowHandle(); }
  void ClickAt(QWidget* widget, CPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    QTest::mouseClick(WindowOf(widget), button, mods, InWindow(widget, p));
    kit::ProcessEvents();
  }
  // The focus is looked up for each character, since the one before may have moved it or closed
  // its window; without a focus the rest of the text is dropped. Characters beyond ASCII have no
  // key to press and arrive as input method commits.
  void TypeText(const QString& text) {
    for (QChar c : text) {
      QWidget* focus = QApplication::focusWidget();
      if (!focus) return;
      if (c.unicode() < 128) {
        QTest::keyClick(WindowOf(focus), c.toLatin1());
      } else {
        QInputMethodEvent typed;
        typed.setCommitString(QString(c));
        QCoreApplication::sendEvent(focus, &typed);
      }
    }
    kit::ProcessEvents();
  }

  // The areas a user aims at.
  QWidget* ToolBarControl() {
    std::vector<QWidget*> controls;
    for (QWidget* child : frame->GetWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isVisible() && !qobject_cast<QMenuBar*>(child) && !IsView(child)) controls.push_back(child);
    }
    return controls.empty() ? nullptr : Pick(controls);
  }
  bool IsView(QWidget* widget) {
    for (int id : {IDC_VIEW_MULTI_TRACK, IDC_VIEW_SPEAK_GRID, IDC_VIEW_PIANO_EDITOR}) {
      if (CWnd* view = frame->GetDlgItem(id); view && view->GetWidget() == widget) return true;
    }
    return false;
  }
  QWidget* TrackHeader() {
    auto* view = dynamic_cast<CMultiTrackWnd*>(frame->GetDlgItem(IDC_VIEW_MULTI_TRACK));
    std::vector<QWidget*> headers;
    CZovaDoc& doc = *frame->GetDocument();
    for (int i = 0; i < doc.GetTrackCount(); ++i) {
      // The row is looked up by the track's key, not by its index, and may be absent or have no
      // header window yet; such tracks offer no target.
      CTrack* row = view->FindTrack(doc.GetTrack(i)->key);
      if (row && row->HasHeaderWindow() && row->GetHeader().GetWidget()->isVisible()) {
        headers.push_back(row->GetHeader().GetWidget());
      }
    }
    return headers.empty() ? nullptr : Pick(headers);
  }
  QWidget* ShownView(int id) {
    CWnd* view = frame->GetDlgItem(id);
    return view && view->GetWidget()->isVisible() ? view->GetWidget() : nullptr;
  }
  QWidget* GridControl() {
    QWidget* grid = ShownView(IDC_VIEW_SPEAK_GRID);
    // Two times in five the grid itself is aimed at, otherwise one of its visible descendants at
    // any depth. A hidden grid returns null here before a number is drawn.
    if (!grid || Chance(40)) return grid;
    std::vector<QWidget*> controls;
    for (QWidget* child : grid->findChildren<QWidget*>()) {
      if (child->isVisible()) controls.push_back(child);
    }
    return controls.empty() ? grid : Pick(controls);
  }
  // Out of ten, the tool bar gets one, the track headers two, the multi-track view three, the
  // piano editor two and the speech grid two. An area that is not shown gives null, and that input
  // does nothing.
  QWidget* Target() {
    switch (Below(10)) {
      case 0:
        return ToolBarControl();
      case 1:
      case 2:
        return TrackHeader();
      case 3:
      case 4:
      case 5:
        return ShownView(IDC_VIEW_MULTI_TRACK);
      case 6:
      case 7:
        return ShownView(IDC_VIEW_PIANO_EDITOR);
      default:
        return GridControl();
    }
  }

  void MouseInput(QWidget* target) {
    const CPoint p = RandomPoint(target->rect());
    const Qt::KeyboardModifiers mods = Pick(MODIFIERS);
    // The press or a move of a drag can destroy the target, for example when its view is rebuilt;
    // the guarded pointer turns null then and the release is left out.
    const QPointer<QWidget> alive(target);
    switch (Below(6)) {
      case 0:
      case 1:
        Trace(QStringLiteral("click %1 at %2,%3").arg(target->objectName()).arg(p.x).arg(p.y));
        return ClickAt(target, p, Qt::LeftButton, mods);
      case 2:
        Trace(QStringLiteral("right click at %1,%2").arg(p.x).arg(p.y));
        return ClickAt(target, p, Qt::RightButton, mods);
      case 3:
        Trace(QStringLiteral("double click at %1,%2").arg(p.x).arg(p.y));
        QTest::mouseDClick(WindowOf(target), Qt::LeftButton, mods, InWindow(target, p));
        kit::ProcessEvents();
        return;
      case 4: {
        // The drag may end up to 40 pixels beyond the target on any side.
        const CPoint to = RandomPoint(target->rect().adjusted(-40, -40, 40, 40));
        Trace(QStringLiteral("drag %1,%2 to %3,%4").arg(p.x).arg(p.y).arg(to.x).arg(to.y));
        QWindow* window = WindowOf(target);
        const QPoint from = InWindow(target, p);
        // Out of the view, but never out of the window.
        const QRect inside = target->window()->rect();
        const QPoint end(std::clamp(InWindow(target, to).x(), 0, inside.right()),
                         std::clamp(InWindow(target, to).y(), 0, inside.bottom()));
        QTest::mousePress(window, Qt::LeftButton, mods, from);
        // Three equal steps, the last exactly at the end point: from x = 10 to x = 100 the pointer
        // passes 40, 70 and 100.
        for (int i = 1; i <= 3; ++i) QTest::mouseMove(window, from + (end - from) * i / 3);
        kit::ProcessEvents();
        if (!alive) return;
        QTest::mouseRelease(window, Qt::LeftButton, mods, end);
        kit::ProcessEvents();
        return;
      }
      default: {
        // Qt counts 120 for one notch of a common wheel, so this is one or two notches either way.
        const int delta = Pick({-240, -120, 120, 240});
        Trace(QStringLiteral("wheel %1 at %2,%3").arg(delta).arg(p.x).arg(p.y));
        QWindow* window = WindowOf(target);
        const QPointF local = InWindow(target, p);
        QWheelEvent e(local, window->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &e);
        kit::ProcessEvents();
        return;
      }
    }
  }

  // 退出 is left out: it ends the run.
  static std::vector<QAction*> ItemsToChoose(QMenu* menu) {
    std::vector<QAction*> items;
    for (QAction* item : menu->actions()) {
      if (!item->isSeparator() && !item->text().startsWith(QStringLiteral("退出"))) items.push_back(item);
    }
    return items;
  }
  // A menu of the bar opened with a click and one of its items clicked,
  // through a submenu at times.
  void MenuInput() {
    // While this is set, the timer leaves open popups alone. The work is in a function of its own
    // so that its early returns also come back to the line that clears the flag.
    inMenuBar = true;
    MenuBarInput();
    inMenuBar = false;
  }
  void MenuBarInput() {
    QMenuBar* bar = MenuBarOf(frame.get());
    if (!bar || bar->actions().isEmpty()) return;
    QAction* top = bar->actions()[Below(static_cast<int>(bar->actions().size()))];
    Trace(QStringLiteral("menu %1").arg(top->text()));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
    kit::ProcessEvents();
    QMenu* menu = top->menu();
    // At most two levels: an item of the bar's menu, then one of its submenu. A command has no
    // menu, which ends the loop after its click.
    for (int depth = 0; depth < 2 && menu && menu->isVisible(); ++depth) {
      const std::vector<QAction*> items = ItemsToChoose(menu);
      if (items.empty() || Chance(5)) return Key(frame.get(), Qt::Key_Escape);
      QAction* item = Pick(items);
      Trace(QStringLiteral("menu item %1").arg(item->text()));
      // What the command opens is served as any other modal run.
      if (!item->menu()) inMenuBar = false;
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
      kit::ProcessEvents();
      menu = item->menu();
    }
    // Closes a menu that is still open, such as after a click on a disabled item, so that it does
    // not catch the next input.
    if (QApplication::activePopupWidget()) Key(frame.get(), Qt::Key_Escape);
  }

  // A file of the folder dropped on the main window, as from a file manager.
  void DropInput() {
    // The folder holds the copied seeds and whatever the run has saved so far, so the program's
    // own projects are dropped on it as well.
    const QStringList names = QDir(folder.path()).entryList(QDir::Files);
    if (names.isEmpty()) return;
    const QString path = folder.filePath(names[Below(static_cast<int>(names.size()))]);
    Trace(QStringLiteral("drop %1").arg(path));
    QWidget* window = frame->GetWidget();
    const CPoint p = RandomPoint(window->rect());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Qt delivers a drop only to the widget that took the drag's entry.
    QDragEnterEvent enter(QPoint(p.x, p.y), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(p.x, p.y), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    if (enter.isAccepted()) QCoreApplication::sendEvent(window, &drop);
    kit::ProcessEvents();
  }

  void KeyInput() {
    const KeyPress& press = Pick(PROGRAM_KEYS);
    Trace(QStringLiteral("key %1 %2").arg(press.key, 0, 16).arg(press.modifiers.toInt(), 0, 16));
    QWidget* focus = QApplication::focusWidget();
    // With no focused widget the key goes to the main window.
    QTest::keyClick(focus ? WindowOf(focus) : Window(), press.key, press.modifiers);
    kit::ProcessEvents();
  }

  void OneInput() {
    // Of twenty draws twelve are mouse input, three keys, two text, two menus and one a drop.
    const int kind = Below(20);
    if (kind < 12) {
      if (QWidget* target = Target()) MouseInput(target);
    } else if (kind < 15) {
      KeyInput();
    } else if (kind < 17) {
      const QString& text = Pick(TEXTS);
      Trace(QStringLiteral("type %1").arg(text));
      TypeText(text);
    } else if (kind < 19) {
      MenuInput();
    } else {
      DropInput();
    }
  }

  // Every project file that changed since it was last looked at reads back.
  void CheckSavedProjects() {
    for (const QString& name : QDir(folder.path()).entryList({QStringLiteral("*.zvp")}, QDir::Files)) {
      QFile file(folder.filePath(name));
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QByteArray bytes = file.readAll();
      // Compares whole contents, so a project written again under the same name is read again,
      // while an unchanged one is not. The reading uses a document of its own and leaves the
      // window's alone.
      if (seen[name] == bytes) continue;
      seen[name] = bytes;
      CZovaDoc doc;
      EXPECT_EQ(ReadProject(&doc, folder.filePath(name).toStdU16String()), PROJECT_READ)
          << name.toStdString() << " saved before input " << step;
      ++projectsChecked;
    }
  }

  std::mt19937 rng;
  // The loop counter is a member so that Trace can name the current input from within a responder
  // or a timer tick.
  int step = 0;
  int saves = 0;
  int projectsChecked = 0;
  QTemporaryDir folder;
  QTimer modalServer;
  bool serving = false;
  bool inMenuBar = false;  // its menus wait for MenuInput's clicks
  // Keyed by address and cleared after each input, because a later dialog may be created where an
  // ended one lay and would otherwise inherit its rounds.
  std::map<CZovaDialog*, int> dialogRounds;
  std::map<QString, QByteArray> seen;
};

TEST_F(RandomInputTest, TheMainWindowLivesThroughRandomInputAndItsSavedProjectsReadBack) {
  const unsigned seed = SeedFromEnvironment();
  // Printed and flushed before the first input, so the seed is known even if the process dies.
  std::printf("random input seed %u (ZOVA_RANDOM_SEED)\n", seed);
  std::fflush(stdout);
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  rng.seed(seed);
  const int count = InputCountFromEnvironment();
  for (step = 0; step < count; ++step) {
    // Input helpers use the frame's widget without testing it, so a window that has gone must end
    // the test here.
    ASSERT_TRUE(frame->GetSafeHwnd()) << "the main window went before input " << step;
    OneInput();
    dialogRounds.clear();
    CheckSavedProjects();
  }
  // An input may have left a play running; it is stopped before the window is looked at for the
  // last time.
  frame->SendMessage(WM_COMMAND, IDC_BTN_STOP, 0);
  kit::ProcessEvents();
  EXPECT_TRUE(frame->IsWindowVisible());
  std::printf("%d inputs, %d saved projects read back\n", count, projectsChecked);
}

}  // namespace
}  // namespace shell_test
