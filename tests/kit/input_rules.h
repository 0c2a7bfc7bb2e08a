// The system's input rules as one table of rows, each driving input into a
// small bench of windows through an input driver: Qt's window-system path
// offscreen (input_rules_test.cpp), real X events under xvfb-run
// (screen_test.cpp).
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "accelerators.h"
#include "dialogs.h"
#include "app.h"
#include "edit.h"
#include "list_ctrl.h"
#include "menu.h"
#include "wl_wnd.h"
#include "wnd.h"

namespace rules {

// How input reaches the windows. Points are in the widget's coordinates.
class Driver {
public:
  virtual ~Driver() = default;
  virtual void Move(QWidget* w, QPoint p) = 0;
  virtual void Press(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton) = 0;
  virtual void Release(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton) = 0;
  void Click(QWidget* w, QPoint p) {
    Press(w, p);
    Release(w, p);
  }
  // Notches: positive away from the user.
  virtual void Wheel(QWidget* w, QPoint p, int notches, Qt::KeyboardModifiers modifiers) = 0;
  // A key pressed and let go while `window` has the keyboard.
  virtual void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) = 0;
  // A key held long enough to repeat; answers how many repeats were asked
  // for (0: as many as the keyboard gives).
  virtual int HoldKey(QWidget* window, Qt::Key key) = 0;
  // The window system's close request, as from the close box.
  virtual void CloseBox(QWidget* window) = 0;
};

struct Got {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool leftHeld;  // GetKeyState(VK_LEFT) at the moment
  bool altHeld;
};

// Records what it gets; the options stand for what program windows do.
class Recorder : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  std::vector<UINT> Messages(const std::set<UINT>& of) const;
  bool Got(UINT message) const { return !Messages({message}).empty(); }
  std::vector<rules::Got> got;
  std::vector<MSG> pretranslated;
  bool toolCursor = false;       // answers WM_SETCURSOR with its own cursor
  bool captureOnPress = false;   // takes the capture at its own press
  bool swallowSysClose = false;  // as a dialog that cannot be closed
  bool swallowSpace = false;     // pre-translation uses Space
  UINT swallowSysKey = 0;        // pre-translation uses this key with Alt
  HACCEL accelerators = nullptr;
  UINT enableOnInitPopup = 0;  // an update handler enables this command
};

// A windowless control that answers the cursor with a sizing arrow.
class Sizer : public LibUIDK::CWLWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int asked = 0;
};

// A top-level window with a child view, windowless controls, a list, a
// combo box and an edit.
struct Bench {
  Bench();
  ~Bench();
  QWidget* Top() const { return top.GetWidget(); }
  QWidget* View() const { return view.GetWidget(); }
  // The centre of a windowless control, in the top's client coordinates.
  static QPoint Centre(const LibUIDK::CWLWnd& control);
  Recorder top;
  Recorder view;
  Sizer sizer;
  LibUIDK::CWLText text;
  LibUIDK::CWLPicture picture;
  CListCtrl list;
  CComboBox combo;
  CEdit edit;
};

struct Rule {
  const char* name;
  std::function<void(Bench&, Driver&)> run;
};

const std::vector<Rule>& Table();

// Runs every row on a fresh bench.
void RunTable(Driver& driver);

}  // namespace rules
