/*
 * Edit and combo boxes that put a Qt editor inside the kit's window and keep the window text equal
 * to what the editor shows. WM_CREATE makes the editor, so the methods must cope with having none
 * before that. User changes come in through Qt signals, are stored through the base DefWindowProc
 * and then reported to the parent. Changes by the program go the other way with the editor's
 * signals blocked, so they do not come back as user input. In CEdit only one of m_line and m_lines
 * is set, depending on ES_MULTILINE.
 */
#include "edit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

#include "kit_widget.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(u"Edit", u"", style, rect, parent, id);
}

void CEdit::SetLimitText(UINT max) {
  // Zero stands for the largest length, 32767, which is also Qt's default. A multi-line box
  // ignores the limit.
  if (m_line) m_line->setMaxLength(max == 0 ? 32767 : static_cast<int>(max));
}

void CEdit::SetSel(int start, int end) {
  if (m_lines) {
    QTextCursor cursor = m_lines->textCursor();
    // Qt counts the closing paragraph mark too: "abc" has a count of 4 but its last position is 3.
    const int length = m_lines->document()->characterCount() - 1;
    if (start < 0) {
      cursor.clearSelection();
    } else {
      // The first call moves anchor and position together, the second stretches the selection from
      // there. With (0, -1) the whole text is selected.
      cursor.setPosition(std::min(start, length));
      cursor.setPosition(end < 0 || end > length ? length : end, QTextCursor::KeepAnchor);
    }
    // textCursor gives a copy, so nothing shows until it is handed back.
    m_lines->setTextCursor(cursor);
    return;
  }
  if (!m_line) return;
  if (start < 0) {
    m_line->deselect();
    return;
  }
  const int length = static_cast<int>(m_line->text().size());
  if (end < 0 || end > length) end = length;
  // Qt wants a length and not an end: (2, 5) becomes a start of 2 and a length of 3.
  m_line->setSelection(start, end - start);
}

void CEdit::GetSel(int& start, int& end) const {
  if (m_lines) {
    const QTextCursor cursor = m_lines->textCursor();
    start = cursor.selectionStart();
    end = cursor.selectionEnd();
    return;
  }
  // Without a selection both ends are the caret. With "ell" selected in "hello" the answer is 1
  // and 4.
  start = end = m_line ? m_line->cursorPosition() : 0;
  if (m_line && m_line->hasSelectedText()) {
    start = m_line->selectionStart();
    end = start + static_cast<int>(m_line->selectedText().size());
  }
}

QWidget* CEdit::GetEditor() const {
  if (m_lines) return m_lines;
  return m_line;
}

QString CEdit::EditorText() const {
  if (m_lines) return m_lines->toPlainText();
  return m_line ? m_line->text() : QString();
}

void CEdit::SetEditorText(const QString& text) {
  if (m_lines) {
    // With its signals on, setPlainText would run TextEdited, and the parent would get EN_CHANGE
    // from there and again from WM_SETTEXT.
    const QSignalBlocker quiet(m_lines.data());
    m_lines->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
  } else if (m_line) {
    const QSignalBlocker quiet(m_line.data());
    m_line->setText(text);
  }
}

void CEdit::TextEdited() {
  const CString text = kit::FromQString(EditorText());
  // The text goes straight to the base: a WM_SETTEXT through WindowProc would write it back into
  // the editor during typing and send a second notice. It is stored before EN_CHANGE so that a
  // handler reads the new text.
  CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
  NotifyCommand(EN_CHANGE);
}

QWidget* CEdit::CreateLineEdit() {
  auto* line = new QLineEdit(GetWidget());
  m_line = line;
  line->setFrame(false);
  const DWORD style = GetStyle();
  line->setAlignment((style & ES_CENTER) ? Qt::AlignHCenter : (style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
  line->setReadOnly(style & ES_READONLY);
  if (style & ES_PASSWORD) line->setEchoMode(QLineEdit::Password);
  // Only digits can be typed or pasted; the program's own texts stand.
  if (style & ES_NUMBER) {
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    // The line edit is the validator's parent and deletes it.
    line->setValidator(new QRegularExpressionValidator(digits, line));
  }
  // The editor is the context object, so the connection ends with it.
  QObject::connect(line, &QLineEdit::textChanged, line, [this] { TextEdited(); });
  return line;
}

QWidget* CEdit::CreatePlainTextEdit() {
  auto* lines = new QPlainTextEdit(GetWidget());
  m_lines = lines;
  lines->setFrameShape(QFrame::NoFrame);
  const DWORD style = GetStyle();
  lines->setReadOnly(style & ES_READONLY);
  // Without ES_AUTOHSCROLL, lines wrap at the width of the box.
  lines->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  QObject::connect(lines, &QPlainTextEdit::textChanged, lines, [this] { TextEdited(); });
  return lines;
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      QWidget* editor = (GetStyle() & ES_MULTILINE) ? CreatePlainTextEdit() : CreateLineEdit();
      // Focus comes by a click or from the program, never by Qt's own
      // choice when a window shows: a stray EN_KILLFOCUS commits text.
      editor->setFocusPolicy(Qt::ClickFocus);
      editor->setAttribute(Qt::WA_InputMethodEnabled);
      // Focus given to the kit's outer widget passes on to the editor, where the typing happens.
      GetWidget()->setFocusProxy(editor);
      editor->show();
      break;
    }
    case WM_SIZE:
      // The low word is the new width and the high word the height; the editor fills the client
      // area.
      if (QWidget* editor = GetEditor()) editor->setGeometry(0, 0, LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_PAINT:
      return 0;  // the Qt editor paints itself
    case WM_SETTEXT: {
      SetEditorText(kit::ToQString(reinterpret_cast<LPCTSTR>(lParam)));
      // A multi-line box keeps its breaks as "\n", as typed ones are.
      const CString lines = m_lines ? kit::FromQString(EditorText()) : CString();
      // The base must run while `lines` is alive, as lParam points into it. For "a\r\nb" it stores
      // "a\nb", the same text that TextEdited would store.
      CWnd::WindowProc(message, wParam, m_lines ? reinterpret_cast<LPARAM>(lines.GetString()) : lParam);
      NotifyCommand(EN_CHANGE);
      // The base has handled the message above; falling through would give it the text a second
      // time.
      return TRUE;
    }
    case WM_SETFOCUS:
      // After a click the editor has the focus already and must not be given it again.
      if (QWidget* editor = GetEditor(); editor && !editor->hasFocus()) editor->setFocus(Qt::OtherFocusReason);
      NotifyCommand(EN_SETFOCUS);
      break;
    case WM_KILLFOCUS:
      NotifyCommand(EN_KILLFOCUS);
      break;
    case EM_SETSEL:
      SetSel(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case EM_LIMITTEXT:
      SetLimitText(static_cast<UINT>(wParam));
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// A focused combo box does not count, even when text can be typed into it.
HWND GetCaretOwner() {
  CWnd* focus = CWnd::GetFocus();
  return dynamic_cast<CEdit*>(focus) ? focus->GetSafeHwnd() : nullptr;
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(u"ComboBox", u"", style, rect, parent, id);
}

int CComboBox::AddString(LPCTSTR text) {
  if (!m_combo) return CB_ERR;
  const QSignalBlocker quiet(m_combo.data());
  m_combo->addItem(kit::ToQString(text));
  // Qt selects the first item added to an empty box that is not editable; this undoes it, so that
  // a filled list starts with no choice.
  if (m_combo->count() == 1 && !m_combo->isEditable()) m_combo->setCurrentIndex(-1);
  return m_combo->count() - 1;
}

int CComboBox::GetCount() const { return m_combo ? m_combo->count() : 0; }

int CComboBox::GetCurSel() const { return m_combo ? m_combo->currentIndex() : CB_ERR; }

int CComboBox::SetCurSel(int index) {
  // -1 is a valid index that clears the selection. Other bad ones leave it alone.
  if (!m_combo || index >= m_combo->count() || index < -1) return CB_ERR;
  const QSignalBlocker quiet(m_combo.data());
  m_combo->setCurrentIndex(index);
  // The signals are blocked, so the window text has to be brought up to date by hand; the parent
  // gets no CBN_SELCHANGE.
  SyncText();
  return index;
}

void CComboBox::GetLBText(int index, CString& text) const {
  // A bad index or a missing box gives empty text, so the caller's old string never remains.
  text = m_combo && index >= 0 && index < m_combo->count() ? kit::FromQString(m_combo->itemText(index)) : CString();
}

void CComboBox::ResetContent() {
  if (!m_combo) return;
  const QSignalBlocker quiet(m_combo.data());
  m_combo->clear();
  SyncText();
}

// The window text is the text shown: the selected item's, or the typed one.
void CComboBox::SyncText() {
  const CString text = kit::FromQString(m_combo->currentText());
  CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* combo = new QComboBox(GetWidget());
      m_combo = combo;
      // The box kind is a number in the two low bits; of its values only CBS_DROPDOWN allows
      // typing.
      combo->setEditable((GetStyle() & 0x3) == CBS_DROPDOWN);
      combo->setFocusPolicy(Qt::ClickFocus);
      GetWidget()->setFocusProxy(combo);
      // Qt emits activated for a choice by the user, even of the item already selected, and not
      // for setCurrentIndex.
      QObject::connect(combo, &QComboBox::activated, combo, [this] {
        SyncText();
        NotifyCommand(CBN_SELCHANGE);
      });
      // Picking an item in an editable box changes its text as well, so the parent can get this
      // notice beside CBN_SELCHANGE.
      QObject::connect(combo, &QComboBox::editTextChanged, combo, [this] {
        SyncText();
        NotifyCommand(CBN_EDITCHANGE);
      });
      combo->show();
      break;
    }
    case WM_SIZE:
      if (m_combo) m_combo->setGeometry(0, 0, LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_PAINT:
      return 0;
    case WM_SETTEXT:
      // In a box that is not editable the text is only stored by the base: the shown item and the
      // selection stay.
      if (m_combo && m_combo->isEditable()) {
        const QSignalBlocker quiet(m_combo.data());
        m_combo->setEditText(kit::ToQString(reinterpret_cast<LPCTSTR>(lParam)));
      }
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
