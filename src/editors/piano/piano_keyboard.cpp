// The keyboard column: 75 white and 53 black windowless key buttons on the
// key rows, the preview requests a press and a release send to the main
// window, and the computer keys that play C4 to B6.
#include <algorithm>

#include "Resource.h"
#include "edit.h"
#include "piano_editor_wnd.h"

// Places, names and plays the piano keys, with the row number as the link between everything: a
// key's index among its colour gives a row, and the row gives the name and the pixel rectangle.
// FillKeyNames has to run before the keys are created, since the captions and the computer key
// commands are both looked up through g_keyNames. A mouse press and a computer key take separate
// paths but end alike, with the pressed control id stored for the redraw and a preview message
// sent to the parent.
std::array<CString, PIANO_KEY_COUNT> g_keyNames;

namespace {

constexpr const char16_t* KEY_CLASS = u"IUIWL_Button";
constexpr const char16_t* ACCEL_PROP = u"GETWLPROP_ACCEL";

// Row r from the top: the note name of (127 - r) mod 12, counted from C.
constexpr const char16_t* NOTE_NAMES[12] = {u"C",  u"C#", u"D",  u"D#", u"E",  u"F",
                                            u"F#", u"G",  u"G#", u"A",  u"A#", u"B"};

// Row 0 is key 127, and 127 % 12 = 7 is G, so the remainders run downward in pitch: 1 is F#, 4 is
// D#, 6 is C#, 9 is A# and 11 is G#.
bool IsBlackRow(int row) {
  const int j = row % 12;  // row 0 is a G
  return j == 1 || j == 4 || j == 6 || j == 9 || j == 11;
}

// Counts the rows of the wanted colour from the top. White index 2 passes rows 0 (G) and 2 (F) and
// gives row 3 (E). An index past the last key gives -1, which callers use unchecked as a
// subscript, so the index must be in range.
int KeyToRow(int index, bool black) {
  for (int row = 0, seen = 0; row < PIANO_KEY_COUNT; ++row) {
    if (IsBlackRow(row) != black) continue;
    if (seen++ == index) return row;
  }
  return -1;
}

struct KeyAccel {
  const char16_t* key;
  UINT command;
};

// Matched by text against g_keyNames, so the spelling must equal what FillKeyNames builds.
// OnCommand plays only ids from ID_PIANO_KEY_FIRST to ID_PIANO_KEY_LAST, so a new command must lie
// in that range too.
constexpr KeyAccel KEY_ACCELS[] = {
    {u"C4", 32866},  {u"C#4", 32859}, {u"D4", 32869},  {u"D#4", 32860}, {u"E4", 32868},  {u"F4", 32870},
    {u"F#4", 32861}, {u"G4", 32871},  {u"G#4", 32862}, {u"A4", 32872},  {u"A#4", 32863}, {u"B4", 32873},
    {u"C5", 32874},  {u"C#5", 32864}, {u"D5", 32875},  {u"D#5", 32865}, {u"E5", 32876},  {u"F5", 32848},
    {u"F#5", 32839}, {u"G5", 32849},  {u"G#5", 32841}, {u"A5", 32850},  {u"A#5", 32842}, {u"B5", 32851},
    {u"C6", 32852},  {u"C#6", 32843}, {u"D6", 32853},  {u"D#6", 32844}, {u"E6", 32854},  {u"F6", 32855},
    {u"F#6", 32845}, {u"G6", 32856},  {u"G#6", 32846}, {u"A6", 32857},  {u"A#6", 32847}, {u"B6", 32858},
};

// The command is kept on the button itself, where PlayKeyCommand searches for it. A key whose name
// is not in the table gets no property.
void SetKeyAccel(LibUIDK::CWLButton* key, int row) {
  for (const KeyAccel& a : KEY_ACCELS) {
    if (g_keyNames[row] == a.key) key->SetProp(ACCEL_PROP, a.command);
  }
}

// x × h rounded, for the half rows the white keys span.
int Rows(double x, int h) { return static_cast<int>(x * h + 0.5); }

}  // namespace

// Octaves count from key 0, so row 0 (key 127) becomes G10, row 67 (key 60) becomes C5 and C4 is
// key 48 on row 79.
void FillKeyNames() {
  for (int row = 0; row < PIANO_KEY_COUNT; ++row) {
    const int key = 127 - row;
    CString octave;
    octave.Format(u"%d", key / 12);
    g_keyNames[row] = CString(NOTE_NAMES[key % 12]);
    g_keyNames[row] += octave;
  }
}

int WhiteKeyToRow(int index) { return KeyToRow(index, false); }
int BlackKeyToRow(int index) { return KeyToRow(index, true); }

CRect CPianoEditorWnd::WhiteKeyRect(int index) const {
  CPoint scroll;
  GetScrollPosition(&scroll);
  const int h = RowHeight();
  const int top = GetHeaderHeight() - scroll.y;
  // Each white key reaches halfway into the black rows beside it: the rows
  // and the keys meet exactly.
  int y0, y1;
  // The top octave is cut off at G10, so its G and F are placed by hand and the repeating pattern
  // starts with E on row 3. Neighbours use the same rounded expression for their shared edge: at a
  // row height of 15 both meet at 23.
  if (index == 0) {
    y0 = 0;
    y1 = Rows(1.5, h);
  } else if (index == 1) {
    y0 = Rows(1.5, h);
    y1 = 3 * h;
  } else {
    static constexpr double E_GROUP[] = {0, 1.5, 3.5, 5};
    static constexpr double B_GROUP[] = {0, 1.5, 3.5, 5.5, 7};
    const int k = index - 2;  // seven white keys per octave from E10 down
    const int octave = k / 7;
    const int within = k % 7;
    // Index 6 gives k = 4, so octave 0 and within 4. With rows of 20, d is 60, d2 is 160 and the
    // key spans 190 to 230: row 10, an A, plus half a black row on either side.
    const int d = 3 * h + octave * 12 * h;
    if (within < 3) {
      y0 = d + Rows(E_GROUP[within], h);
      y1 = d + Rows(E_GROUP[within + 1], h);
    } else {
      // E, D and C fill five rows and B, A, G and F the other seven, so the last edge of F is
      // exactly where the next octave's E begins.
      const int d2 = d + 5 * h;
      y0 = d2 + Rows(B_GROUP[within - 3], h);
      y1 = d2 + Rows(B_GROUP[within - 2], h);
    }
  }
  return CRect(0, top + y0, PIANO_KEY_COLUMN_WIDTH, top + y1);
}

CRect CPianoEditorWnd::BlackKeyRect(int index) const {
  CPoint scroll;
  GetScrollPosition(&scroll);
  const int h = RowHeight();
  const int top = GetHeaderHeight() - scroll.y + BlackKeyToRow(index) * h;
  return CRect(0, top, PIANO_BLACK_KEY_WIDTH, top + h);
}

int CPianoEditorWnd::CreateWhiteKeys() {
  // A dark name on the light key; the C keys' in black stands out from it.
  COLORREF nameColor = RGB(96, 96, 96);
  GetSkinColor(u"IDR_COLOR_KEY_NAME", &nameColor);
  for (int i = 0; i < PIANO_WHITE_KEYS; ++i) {
    auto key = std::make_unique<LibUIDK::CWLButton>();
    const int row = WhiteKeyToRow(i);
    key->SetStatePictures(u"PianoWhiteKey.png", u"PianoWhiteKey.png", u"PianoWhiteKeyS.png", u"PianoWhiteKey.png");
    const bool isC = g_keyNames[row][0] == u'C';
    key->SetCaptionColor(LibUIDK::CWLButton::Normal, isC ? RGB(0, 0, 0) : nameColor);
    key->SetCaptionColor(LibUIDK::CWLButton::Highlight, RGB(0, 0, 0));
    key->SetCaptionColor(LibUIDK::CWLButton::Pushed, RGB(0, 0, 0));
    key->SetCaptionColor(LibUIDK::CWLButton::Disabled, RGB(255, 255, 255));
    // The id carries the index, which OnKeyMouse gets back by subtracting the first id; the array
    // slot below must use the same i.
    key->Create(KEY_CLASS, g_keyNames[row], WS_VISIBLE, WhiteKeyRect(i), this, IDC_WHITE_KEY_FIRST + i);
    SetKeyAccel(key.get(), row);
    m_whiteKeys[i] = std::move(key);
  }
  return 0;
}

int CPianoEditorWnd::CreateBlackKeys() {
  for (int i = 0; i < PIANO_BLACK_KEYS; ++i) {
    auto key = std::make_unique<LibUIDK::CWLButton>();
    key->SetStatePictures(u"PianoBlackKey.png", u"PianoBlackKey.png", u"PianoBlackKeyS.png", u"PianoBlackKey.png");
    // Black keys show no caption, but their row's name still decides which computer key plays
    // them.
    key->Create(KEY_CLASS, u"", WS_VISIBLE, BlackKeyRect(i), this, IDC_BLACK_KEY_FIRST + i);
    SetKeyAccel(key.get(), BlackKeyToRow(i));
    m_blackKeys[i] = std::move(key);
  }
  return 0;
}

int CPianoEditorWnd::LayoutWhiteKeys() {
  for (int i = 0; i < PIANO_WHITE_KEYS; ++i) {
    // A slot may still be empty if the layout runs before the keys are created. No repaint is
    // asked for here, so the caller has to see to it.
    if (m_whiteKeys[i]) m_whiteKeys[i]->MoveWindow(WhiteKeyRect(i), FALSE);
  }
  return 0;
}

int CPianoEditorWnd::LayoutBlackKeys() {
  for (int i = 0; i < PIANO_BLACK_KEYS; ++i) {
    if (m_blackKeys[i]) m_blackKeys[i]->MoveWindow(BlackKeyRect(i), FALSE);
  }
  return 0;
}

// A key counts as reachable if any part of it shows between the header and the strip kept for the
// scroll bar; one that merely touches either edge does not.
bool CPianoEditorWnd::KeyReachable(const CRect& rect) const {
  CRect client;
  GetClientRect(&client);
  return rect.bottom > GetHeaderHeight() && rect.top < client.bottom - m_nScrollBarSize;
}

// The id must belong to a key, which WindowProc checks with IsKeyId, because the index is used on
// the arrays without a further test.
void CPianoEditorWnd::OnKeyMouse(UINT id, UINT message) {
  const bool white = id >= IDC_WHITE_KEY_FIRST && id < IDC_WHITE_KEY_FIRST + PIANO_WHITE_KEYS;
  const int index = static_cast<int>(id - (white ? IDC_WHITE_KEY_FIRST : IDC_BLACK_KEY_FIRST));
  LibUIDK::CWLButton* key = white ? m_whiteKeys[index].get() : m_blackKeys[index].get();
  if (message == WM_LBUTTONDOWN) {
    CRect rect;
    key->GetRectInParent(&rect);
    if (!KeyReachable(rect)) {
      // A key scrolled under the header or the scroll bar must not play or keep the mouse; a
      // capture held by another control is left alone.
      if (LibUIDK::GetWindowlessCapture() == key) LibUIDK::ReleaseWindowlessCapture();
      return;
    }
    // With the capture, the release reaches this key even when the pointer has left it, so the
    // preview gets its stop message.
    LibUIDK::SetWindowlessCapture(key);
    (white ? m_nPressedWhiteKey : m_nPressedBlackKey) = static_cast<int>(id);
    Redraw();
    SendToParent(white ? WM_PREVIEW_WHITE_KEY : WM_PREVIEW_BLACK_KEY, index);
  } else if (message == WM_LBUTTONUP) {
    m_nPressedWhiteKey = m_nPressedBlackKey = -1;
    Redraw();
    SendToParent(white ? WM_STOP_WHITE_KEY : WM_STOP_BLACK_KEY, index);
  }
}

// Runs on a key release without knowing which note was playing, so it stops both colours and
// passes 0 as the index.
void CPianoEditorWnd::ReleasePlayedKeys() {
  m_nPressedWhiteKey = m_nPressedBlackKey = -1;
  Redraw();
  SendToParent(WM_STOP_WHITE_KEY, 0);
  SendToParent(WM_STOP_BLACK_KEY, 0);
}

void CPianoEditorWnd::PlayKeyCommand(UINT command) {
  for (int i = 0; i < PIANO_WHITE_KEYS; ++i) {
    for (const bool white : {true, false}) {
      // There are fewer black keys than white, so the shared loop skips the black array once it is
      // used up.
      if (!white && i >= PIANO_BLACK_KEYS) continue;
      LibUIDK::CWLButton* key = white ? m_whiteKeys[i].get() : m_blackKeys[i].get();
      if (static_cast<UINT>(key->GetProp(ACCEL_PROP)) != command) continue;
      CRect rect;
      key->GetRectInParent(&rect);
      // Unlike a mouse press, a key out of view still sounds; only its pressed look is left out.
      if (KeyReachable(rect)) {
        (white ? m_nPressedWhiteKey : m_nPressedBlackKey) = static_cast<int>(key->GetDlgCtrlID());
        Redraw();
      }
      SendToParent(white ? WM_PREVIEW_WHITE_KEY : WM_PREVIEW_BLACK_KEY, i);
      return;
    }
  }
}
