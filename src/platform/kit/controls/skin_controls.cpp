/*
 * Turns the controls described by a skin into live child windows. RegisterSkinControlKinds ties
 * each kind name to a maker, and a maker allocates the control, creates it with style bits read
 * from the SkinControl, then applies the remaining attributes. When Create fails the maker returns
 * null and the half-made control is freed with its unique_ptr. Edits, combos and lists get their
 * look through a Qt font and palette, while buttons, labels and sliders use their own setters. The
 * only state kept here between calls is the map in groupStyle, so the result for radios depends on
 * the order in which they are made.
 */
#include "skin_controls.h"

#include <QAbstractItemView>
#include <QPalette>
#include <QWidget>
#include <map>

#include "buttons.h"
#include "edit.h"
#include "list_ctrl.h"
#include "panels.h"
#include "progress.h"
#include "scroll_bar.h"
#include "slider.h"
#include "spin.h"
#include "ui_wnd.h"

namespace {

using LibUIDK::CUIWnd;
using LibUIDK::SkinAttributes;
using LibUIDK::SkinControl;
using LibUIDK::SkinWindow;

// The skin states what is visible and enabled, while the window style has a bit for disabled, so
// the second test is inverted. Makers add their own kind's bits to this result.
DWORD baseStyle(const SkinControl& c) {
  return WS_CHILD | (c.visible ? WS_VISIBLE : 0) | (c.enabled ? 0 : WS_DISABLED);
}

// Takes the attribute as the text to show. The slider reads the same attribute as an on/off number
// instead and does not come through here.
void setToolTip(CWnd* wnd, const SkinAttributes& a) {
  if (a.Has(u"tooltip") && wnd->GetWidget()) wnd->GetWidget()->setToolTip(kit::ToQString(a.Get(u"tooltip")));
}

// A radio starts a new group when its group name differs from the one of the
// radio made before it in the same window.
DWORD groupStyle(CUIWnd* parent, const SkinAttributes& a) {
  static std::map<CUIWnd*, std::u16string> lastGroup;
  const std::u16string group = a.Get(u"group").str();
  auto it = lastGroup.find(parent);
  // This runs before the radio itself is created, so an empty child list means it is the window's
  // first control; it then starts a group even if the map still holds the same name for this
  // pointer. Radios made with the groups "a", "a", "b" get WS_GROUP, 0 and WS_GROUP.
  const bool starts = it == lastGroup.end() || it->second != group || parent->GetChildren().empty();
  lastGroup[parent] = group;
  return starts ? WS_GROUP : 0;
}

// A COLORREF keeps red in its low byte, the reverse of Qt's packed QRgb, so the channels are
// passed one by one: 0x000000FF has to come out red, not blue.
QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Qt's own edits, combos and lists take the window's skin font and the
// skin's colours through their palette: the control's text and background
// colours, else the window's, and its select colour for selections. Disabled
// text keeps Qt's muted colour.
bool controlOrWindowColor(const SkinAttributes& a, const SkinWindow* w, const char16_t* name, COLORREF* color) {
  // The control's own attribute wins, and the window is asked only when the control has none. A
  // false result tells the caller to leave the palette entry as it was.
  return a.GetColor(name, color) || (w && w->attributes.GetColor(name, color));
}

// Starts from the widget's current palette, so roles the skin says nothing about keep their
// present colours.
QPalette skinPalette(QPalette palette, CUIWnd* parent, const SkinAttributes& a) {
  const SkinWindow* w = parent->GetSkinWindow();
  COLORREF color;
  if (controlOrWindowColor(a, w, u"textcolor", &color)) {
    // The disabled group is left out on purpose: setting it too would make a disabled control look
    // like an enabled one.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      for (QPalette::ColorRole role :
           {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText}) {
        palette.setColor(group, role, toQColor(color));
      }
    }
  }
  if (controlOrWindowColor(a, w, u"bkcolor", &color)) {
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Button}) {
      // Without a group argument setColor covers the active, inactive and disabled groups
      // together, so a disabled control keeps the skin's background and only its text differs.
      palette.setColor(role, toQColor(color));
    }
  }
  // Looked up on the control alone, with no fallback to the window's attributes, unlike the two
  // colours above.
  if (a.GetColor(u"selectcolor", &color)) palette.setColor(QPalette::Highlight, toQColor(color));
  return palette;
}

// Has to follow Create, since the widget is taken from the created control. A window without a
// skin font leaves the widget's font alone.
void applySkinLook(QWidget* widget, CUIWnd* parent, const SkinControl& c) {
  if (!widget) return;
  if (CFont* font = parent->GetSkinFont()) widget->setFont(font->GetQFont());
  widget->setPalette(skinPalette(widget->palette(), parent, c.attributes));
}

// The button kind is a template argument rather than a parameter so that every instance has the
// same signature as the other makers and can be registered as a plain function pointer.
template <DWORD kind>
std::unique_ptr<CWnd> makeButton(CUIWnd* parent, const SkinControl& c) {
  auto button = std::make_unique<CButton>();
  const SkinAttributes& a = c.attributes;
  // groupStyle also records the group name, so it is called for radios only; a check box between
  // two radios of one group does not split them.
  const DWORD group = kind == BS_AUTORADIOBUTTON ? groupStyle(parent, a) : 0;
  if (!button->Create(c.text, baseStyle(c) | kind | group, c.rect, parent, c.id)) return nullptr;
  button->SetBitmaps(a.Get(u"normal"), a.Get(u"highlight"), a.Get(u"pushed"), a.Get(u"disabled"));
  button->SetCheckedBitmaps(a.Get(u"checkednormal"), a.Get(u"checkedhighlight"), a.Get(u"checkedpushed"),
                            a.Get(u"checkeddisabled"));
  COLORREF color;
  // Without the attribute the setter is not called, and the button keeps its default text colour.
  if (a.GetColor(u"textcolor", &color)) button->SetTextColor(color);
  setToolTip(button.get(), a);
  return button;
}

std::unique_ptr<CWnd> makeStatic(CUIWnd* parent, const SkinControl& c) {
  auto label = std::make_unique<CStatic>();
  const SkinAttributes& a = c.attributes;
  const CString align = a.Get(u"align", u"left");
  // A value other than "center" or "right", a misspelt one included, falls through to left
  // alignment.
  const DWORD style = align == u"center" ? SS_CENTER : align == u"right" ? SS_RIGHT : SS_LEFT;
  if (!label->Create(c.text, baseStyle(c) | style, c.rect, parent, c.id)) return nullptr;
  COLORREF color;
  if (a.GetColor(u"textcolor", &color)) label->SetTextColor(color);
  if (a.Has(u"background")) label->SetBkImage(a.Get(u"background"));
  return label;
}

std::unique_ptr<CWnd> makeEdit(CUIWnd* parent, const SkinControl& c) {
  auto edit = std::make_unique<CEdit>();
  // The two styles exclude each other here: a multi-line edit does not get horizontal auto-scroll,
  // and a single-line one always does.
  const DWORD lines = c.attributes.GetInt(u"multiline") ? ES_MULTILINE : ES_AUTOHSCROLL;
  const DWORD style = lines | (c.attributes.GetInt(u"number") ? ES_NUMBER : 0);
  if (!edit->Create(baseStyle(c) | style, c.rect, parent, c.id)) return nullptr;
  applySkinLook(edit->GetWidget(), parent, c);
  // This Create takes no caption, so the skin's text is set as a separate step.
  if (!c.text.IsEmpty()) edit->SetWindowText(c.text);
  return edit;
}

std::unique_ptr<CWnd> makeCombo(CUIWnd* parent, const SkinControl& c) {
  auto combo = std::make_unique<CComboBox>();
  // The list-only form is the default; the user can type into the combo only when the skin sets
  // "editable" to a non-zero number.
  const DWORD style = c.attributes.GetInt(u"editable") ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
  if (!combo->Create(baseStyle(c) | style, c.rect, parent, c.id)) return nullptr;
  applySkinLook(combo->GetWidget(), parent, c);
  // The drop-down list is a window of its own, out of the palette's reach.
  if (QComboBox* box = combo->GetComboBox()) applySkinLook(box->view()->window(), parent, c);
  return combo;
}

std::unique_ptr<CWnd> makeList(CUIWnd* parent, const SkinControl& c) {
  auto list = std::make_unique<CListCtrl>();
  const SkinAttributes& a = c.attributes;
  const DWORD style =
      LVS_REPORT | (a.GetInt(u"single") ? LVS_SINGLESEL : 0) | (a.GetInt(u"editlabels") ? LVS_EDITLABELS : 0);
  if (!list->Create(baseStyle(c) | style, c.rect, parent, c.id)) return nullptr;
  list->SetExtendedStyle((a.GetInt(u"fullrow") ? LVS_EX_FULLROWSELECT : 0) |
                         (a.GetInt(u"grid") ? LVS_EX_GRIDLINES : 0));
  applySkinLook(list->GetWidget(), parent, c);
  return list;
}

std::unique_ptr<CWnd> makeProgress(CUIWnd* parent, const SkinControl& c) {
  auto bar = std::make_unique<CProgressCtrl>();
  if (!bar->Create(baseStyle(c), c.rect, parent, c.id)) return nullptr;
  // The "track" attribute decides for both pictures: "filled" given without it is not read.
  if (c.attributes.Has(u"track")) bar->SetImages(c.attributes.Get(u"track"), c.attributes.Get(u"filled"));
  POINT range;
  // The attribute is a pair read as a point, with x as the minimum and y as the maximum. Without
  // it the bar keeps its default range.
  if (c.attributes.GetPoint(u"range", &range)) bar->SetRange(range.x, range.y);
  return bar;
}

std::unique_ptr<CWnd> makeSlider(CUIWnd* parent, const SkinControl& c) {
  auto slider = std::make_unique<LibUIDK::CSliderCtrlEx>();
  const SkinAttributes& a = c.attributes;
  const bool vertical = LibUIDK::IsVerticalSlider(c);
  if (!slider->Create(baseStyle(c) | (vertical ? TBS_VERT : TBS_HORZ), c.rect, parent, c.id)) return nullptr;
  // The shared style goes first and the control's own attributes after it, so the control can
  // override single entries. With a style giving bk and thumb and a control giving only thumb, the
  // slider keeps the style's background and shows its own thumb.
  if (a.Has(u"style")) slider->SetSkinStyle(a.Get(u"style"));
  slider->ApplySkinAttributes(a);
  if (a.GetInt(u"tooltip")) slider->AddToolTip();
  return slider;
}

std::unique_ptr<CWnd> makeScrollBar(CUIWnd* parent, const SkinControl& c) {
  auto bar = std::make_unique<LibUIDK::CScrollBarEx>();
  const SkinAttributes& a = c.attributes;
  if (!bar->Create(baseStyle(c) | (a.GetInt(u"vertical") ? SBS_VERT : SBS_HORZ), c.rect, parent, c.id)) return nullptr;
  if (a.Has(u"style")) bar->SetSkinStyle(a.Get(u"style"));
  return bar;
}

std::unique_ptr<CWnd> makeSpin(CUIWnd* parent, const SkinControl& c) {
  auto spin = std::make_unique<CSpinButtonCtrl>();
  if (!spin->Create(baseStyle(c) | UDS_SETBUDDYINT, c.rect, parent, c.id)) return nullptr;
  // The buddy can be written as a number or as a name. A non-zero number is used directly;
  // otherwise the skin's id table is searched for the text.
  UINT buddy = static_cast<UINT>(c.attributes.GetInt(u"buddy"));
  const LibUIDK::CSkin* skin = LibUIDK::GetSkin();
  if (!buddy && skin) skin->FindId(c.attributes.Get(u"buddy"), &buddy);
  // The buddy is looked up among the parent's children at this moment, so it has to be created
  // before the spin.
  if (buddy) spin->SetBuddy(parent->GetDlgItem(static_cast<int>(buddy)));
  return spin;
}

std::unique_ptr<CWnd> makeSplitter(CUIWnd* parent, const SkinControl& c) {
  auto bar = std::make_unique<LibUIDK::CSplitterBar>();
  const SkinAttributes& a = c.attributes;
  const bool vertical = a.Get(u"orientation") == u"vertical";
  // The skin gives the area the bar divides; the bar itself starts in its
  // middle, as thick as its gripper.
  const int thickness = a.GetInt(u"gripper", 6);
  CRect rect = c.rect;
  if (vertical) {
    // Centres the bar across the divided area and leaves the other axis at full length. An area
    // from 100 to 300 with a gripper of 6 gives left = (100 + 300 - 6) / 2 = 197 and right = 203.
    rect.left = (rect.left + rect.right - thickness) / 2;
    rect.right = rect.left + thickness;
  } else {
    rect.top = (rect.top + rect.bottom - thickness) / 2;
    rect.bottom = rect.top + thickness;
  }
  if (!bar->Create(baseStyle(c) | (vertical ? LibUIDK::SPLS_VERT : LibUIDK::SPLS_HORZ), rect, parent, c.id))
    return nullptr;
  return bar;
}

}  // namespace

namespace kit {

// The strings are the kind names that skins use. A new kind needs a maker with the common
// signature and one line here.
void RegisterSkinControlKinds() {
  LibUIDK::RegisterSkinControlKind(u"button", &makeButton<BS_PUSHBUTTON>);
  LibUIDK::RegisterSkinControlKind(u"check", &makeButton<BS_AUTOCHECKBOX>);
  LibUIDK::RegisterSkinControlKind(u"radio", &makeButton<BS_AUTORADIOBUTTON>);
  LibUIDK::RegisterSkinControlKind(u"static", &makeStatic);
  LibUIDK::RegisterSkinControlKind(u"edit", &makeEdit);
  LibUIDK::RegisterSkinControlKind(u"combo", &makeCombo);
  LibUIDK::RegisterSkinControlKind(u"list", &makeList);
  LibUIDK::RegisterSkinControlKind(u"progress", &makeProgress);
  LibUIDK::RegisterSkinControlKind(u"slider", &makeSlider);
  LibUIDK::RegisterSkinControlKind(u"scrollbar", &makeScrollBar);
  LibUIDK::RegisterSkinControlKind(u"spin", &makeSpin);
  LibUIDK::RegisterSkinControlKind(u"splitter", &makeSplitter);
}

}  // namespace kit
