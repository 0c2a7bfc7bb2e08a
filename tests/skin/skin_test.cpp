// Zova's skin as the build installs it: every id of its header is in the
// skin and loads through the kit, windows have the sizes, controls and texts
// the program binds to, menus and accelerators hold their items key by key,
// and every picture is there with room for its resize point.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QWidget>
#include <QXmlStreamReader>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Resource.h"
#include "accelerators.h"
#include "menu.h"
#include "picture_cache.h"
#include "skin.h"
#include "skin_preview.h"
#include "ui_wnd.h"

namespace {

using LibUIDK::CSkin;
using LibUIDK::SkinControl;
using LibUIDK::SkinWindow;

// The folder is fixed at compile time by the build, and the tests read the.xui, Resource.h and the
// pictures from it.
const QString kSkinDir = QStringLiteral(ZOVA_SKIN_DIR);

// Both sides hold UTF-16, so the characters are taken over as they are, with the length given
// rather than searched for.
QString toQ(const CString& s) { return QString(reinterpret_cast<const QChar*>(s.GetString()), s.GetLength()); }
CString toC(const QString& s) {
  return CString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
}
// Narrow text compares directly with the literals in the tables below and prints readably when a
// check fails.
std::string utf8(const CString& s) { return toQ(s).toStdString(); }

// Ids the program makes at run time, not skin controls.
const std::set<std::string> kProgramIds{"IDC_LYRIC_EDIT",        "IDC_VIEW_MULTI_TRACK", "IDC_VIEW_SPEAK_GRID",
                                        "IDC_VIEW_PIANO_EDITOR", "IDC_NOTE_CTRL_FIRST",  "IDC_WHITE_KEY_FIRST",
                                        "IDC_BLACK_KEY_FIRST"};

// Reads Resource.h as text with the kit's own parser, so the tests can look up ids by name at run
// time. The names are narrowed so that they compare with plain literals.
std::map<std::string, UINT> headerIds() {
  std::map<std::u16string, UINT> ids;
  EXPECT_TRUE(LibUIDK::ReadIdHeader(toC(kSkinDir + QStringLiteral("/Resource.h")), ids));
  std::map<std::string, UINT> out;
  for (const auto& [name, value] : ids) out[QString::fromStdU16String(name).toStdString()] = value;
  return out;
}

// The header is the code's too: it compiles and gives the numbers the
// program binds to.
static_assert(IDW_MAIN == 1000 && IDW_SPLASH == 1119 && IDW_TRACK == 1095 && IDW_SPEAK_GRID == 1067);
static_assert(IDC_BTN_OK == 1044 && IDC_BTN_CANCEL == 1045 && IDC_WL_TXT_TITLE == 1055);
// The range is inclusive and spans 38 numbers, of which the piano accelerator table below uses 36.
static_assert(IDR_MAINFRAME == 128 && IDR_PIANO_ACCEL == 142 && ID_PIANO_KEY_FIRST == 32839 &&
              ID_PIANO_KEY_LAST == 32876);
// The cursor ids are not one run: 142 between them belongs to IDR_PIANO_ACCEL.
static_assert(IDC_CURSOR_PENCIL == 140 && IDC_CURSOR_RUBBER == 141 && IDC_CURSOR_ARROW == 143 &&
              IDC_CURSOR_LINE == 144);

// rfind with start 0 can match only at the beginning, so this is a prefix test that does not
// search the rest of the string.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Loads the skin afresh for each test and releases it afterwards. Pointers to windows, controls
// and styles taken from skin are therefore used only within one test.
class ZovaSkin : public ::testing::Test {
protected:
  void SetUp() override {
    // A failure here ends SetUp with skin still null; the test framework then skips the test body,
    // so no test reads through the null pointer.
    ASSERT_EQ(InitKitSkin(toC(kSkinDir + QStringLiteral("/the.xui"))), 0);
    skin = LibUIDK::GetSkin();
    ids = headerIds();
  }
  void TearDown() override { ReleaseKitSkin(); }

  // An unknown name records a failure and gives 0, so the test goes on and the message names the
  // missing id.
  UINT Id(const std::string& name) const {
    auto it = ids.find(name);
    EXPECT_NE(it, ids.end()) << name << " is not in Resource.h";
    return it == ids.end() ? 0 : it->second;
  }
  // The window is needed as well as the control, because control ids repeat: IDC_BTN_OK stands in
  // several windows. Null means that the window or the control is missing, and the caller must
  // check which matters to it.
  const SkinControl* FindControl(UINT window, UINT control) const {
    const SkinWindow* w = skin->FindWindow(window);
    if (!w) return nullptr;
    for (const SkinControl& c : w->controls) {
      if (c.id == control) return &c;
    }
    return nullptr;
  }
  // Takes the windows from the header's IDW_ names, so a window in the skin without such a name is
  // not searched.
  bool InAnyWindow(UINT control) const {
    for (const auto& [name, id] : ids) {
      if (startsWith(name, "IDW_") && FindControl(id, control)) return true;
    }
    return false;
  }

  // Borrowed from the kit and valid until ReleaseKitSkin; the fixture does not delete it.
  const CSkin* skin = nullptr;
  std::map<std::string, UINT> ids;
};

TEST_F(ZovaSkin, WindowsHaveTheirIdsAndSizes) {
  struct Case {
    const char* name;
    UINT id;
    // 0 leaves that measure unchecked, as for IDW_PROGRESS.
    int width, height;
  };
  const Case cases[] = {
      {"IDW_MAIN", 1000, 1020, 680},        {"IDW_SPLASH", 1119, 720, 480},
      {"IDW_TRACK", 1095, 281, 43},         {"IDW_SPEAK_GRID", 1067, 1000, 370},
      {"IDW_TRACK_SELECT", 1111, 480, 320}, {"IDW_ABOUT", 1114, 398, 176},
      {"IDW_ADD_TEMPO", 1030, 185, 246},    {"IDW_ADD_BEAT", 1046, 268, 141},
      {"IDW_ADD_SEGMENT", 1054, 367, 155},  {"IDW_BAT_INPUT_LYRICS", 1063, 431, 337},
      {"IDW_PROGRESS", 1108, 0, 0},
  };
  for (const Case& c : cases) {
    // Checks the header's number first, then looks the window up by the expected number, so a
    // changed header and a missing window give different messages.
    EXPECT_EQ(Id(c.name), c.id) << c.name;
    const SkinWindow* w = skin->FindWindow(c.id);
    ASSERT_NE(w, nullptr) << c.name;
    if (c.width) {
      EXPECT_EQ(w->size.cx, c.width) << c.name;
    }
    if (c.height) {
      EXPECT_EQ(w->size.cy, c.height) << c.name;
    }
  }
  EXPECT_TRUE(skin->FindWindow(1119)->controls.empty()) << "the splash has no controls";
  EXPECT_TRUE(skin->FindWindow(1000)->acceptFiles);
  const SkinWindow* track = skin->FindWindow(1095);
  // The point (150, 23) and the size 281x43 are also what the picture test below asks of the TagBk
  // and AudioTagBk pictures, so a change here concerns both places.
  EXPECT_EQ(track->resizePoint.x, 150);
  EXPECT_EQ(track->resizePoint.y, 23);
  EXPECT_EQ(utf8(skin->FindWindow(1111)->title), "导入midi音轨");
}

// Looks up each control by window and control name, then compares its kind and, where given, its
// text. The rows are requirements, not a full list: a control in the skin that has no row here
// does not fail this test.
TEST_F(ZovaSkin, ControlsHaveTheirKindsAndTexts) {
  struct Case {
    const char* window;
    const char* control;
    const char* kind;
    const char* text;  // null: not checked (the program sets it)
  };
  const Case cases[] = {
      {"IDW_MAIN", "IDC_RAD_ARROW", "radio", nullptr},
      {"IDW_MAIN", "IDC_RAD_PENCIL", "radio", nullptr},
      {"IDW_MAIN", "IDC_RAD_LINE", "radio", nullptr},
      {"IDW_MAIN", "IDC_RAD_RUBBER", "radio", nullptr},
      {"IDW_MAIN", "IDC_BTN_PLAY", "button", nullptr},
      {"IDW_MAIN", "IDC_BTN_STOP", "button", nullptr},
      {"IDW_MAIN", "IDC_CHK_REPEAT", "check", nullptr},
      {"IDW_MAIN", "IDC_BTN_TO_BEGIN", "button", nullptr},
      {"IDW_MAIN", "IDC_CHK_START_FLAG", "check", nullptr},
      {"IDW_MAIN", "IDC_CHK_END_FLAG", "check", nullptr},
      {"IDW_MAIN", "IDC_STA_SECONDS", "static", nullptr},
      {"IDW_MAIN", "IDC_STA_BPM", "static", nullptr},
      {"IDW_MAIN", "IDC_STA_BEAT", "static", nullptr},
      {"IDW_MAIN", "IDC_STA_QUANTIZE", "static", nullptr},
      {"IDW_MAIN", "IDC_RAD_WIN_NOR", "radio", nullptr},
      {"IDW_MAIN", "IDC_RAD_WIN_TMG", "radio", nullptr},
      {"IDW_MAIN", "IDC_RAD_WIN_PIT", "radio", nullptr},
      {"IDW_MAIN", "IDC_RAD_WIN_VOL", "radio", nullptr},
      {"IDW_MAIN", "IDC_RAD_WIN_VIA", "radio", nullptr},
      {"IDW_MAIN", "IDC_RAD_WIN_VIF", "radio", nullptr},
      {"IDW_MAIN", "IDC_BTN_LOGO", "button", nullptr},
      {"IDW_MAIN", "IDC_STA_SECONDS_VALUE", "static", "0:0:000"},
      {"IDW_MAIN", "IDC_BTN_BPM_VALUE", "button", "120.00"},
      {"IDW_MAIN", "IDC_BTN_BEAT_VALUE", "button", "4/4"},
      {"IDW_MAIN", "IDC_BTN_QUANTIZE_VALUE", "button", nullptr},
      {"IDW_MAIN", "IDC_PNL_DOCK_MAIN", "wldockpanel", nullptr},
      {"IDW_MAIN", "IDC_SPLITTER_MAIN", "splitter", nullptr},
      {"IDW_MAIN", "IDC_BTN_AD", "button", nullptr},
      {"IDW_TRACK", "IDC_WL_TXT_TITLE", "wltext", nullptr},
      {"IDW_TRACK", "IDC_CHK_M", "check", "M"},
      {"IDW_TRACK", "IDC_CHK_S", "check", "S"},
      {"IDW_TRACK", "IDC_BTN_C", "button", "C"},
      {"IDW_TRACK", "IDC_WL_TXT_VOL", "wltext", "VOL"},
      {"IDW_TRACK", "IDC_SLDEX_VOL", "slider", nullptr},
      {"IDW_TRACK", "IDC_WL_TXT_MIN", "wltext", "-"},
      {"IDW_TRACK", "IDC_WL_TXT_MAX", "wltext", "+"},
      {"IDW_TRACK", "IDC_WL_TXT_PAN", "wltext", "PAN"},
      {"IDW_TRACK", "IDC_WL_TXT_L", "wltext", "L"},
      {"IDW_TRACK", "IDC_WL_TXT_R", "wltext", "R"},
      {"IDW_TRACK", "IDC_WL_RECT_SLIDER_PAN", "wlrect", nullptr},
      {"IDW_TRACK", "IDC_WL_TXT_VOLUMN_VALUE", "wltext", nullptr},
      {"IDW_SPEAK_GRID", "IDC_BTN_PLAY", "button", nullptr},
      {"IDW_SPEAK_GRID", "IDC_LSTCTRL_SEGMENT", "list", nullptr},
      {"IDW_SPEAK_GRID", "IDC_CMB_PARAM", "combo", nullptr},
      {"IDW_SPEAK_GRID", "IDC_STA_VOLUMN", "static", "音量"},
      {"IDW_SPEAK_GRID", "IDC_STA_SPEED", "static", "语速"},
      {"IDW_SPEAK_GRID", "IDC_STA_PITCH", "static", "音调"},
      {"IDW_SPEAK_GRID", "IDC_STA_QUALITY", "static", "音质"},
      {"IDW_SPEAK_GRID", "IDC_STA_STATE1", "static", nullptr},
      {"IDW_SPEAK_GRID", "IDC_STA_STATE2", "static", nullptr},
      {"IDW_SPEAK_GRID", "IDC_STA_STATE3", "static", nullptr},
      {"IDW_SPEAK_GRID", "IDC_RAD_VOLUMN", "radio", "音量"},
      {"IDW_SPEAK_GRID", "IDC_RAD_LEN", "radio", "音长"},
      {"IDW_SPEAK_GRID", "IDC_RAD_TON", "radio", "音高"},
      {"IDW_SPEAK_GRID", "IDC_WL_PIC_HISTOGRAM_BK", "wlpicture", nullptr},
      {"IDW_SPEAK_GRID", "IDC_WL_RECT_VOLUMN", "wlrect", nullptr},
      {"IDW_SPEAK_GRID", "IDC_WL_RECT_SPEED", "wlrect", nullptr},
      {"IDW_SPEAK_GRID", "IDC_WL_RECT_PITCH", "wlrect", nullptr},
      {"IDW_SPEAK_GRID", "IDC_WL_RECT_QUALITY", "wlrect", nullptr},
      {"IDW_SPEAK_GRID", "IDC_WL_RECT_STATE1", "wlrect", nullptr},
      {"IDW_SPEAK_GRID", "IDC_WL_RECT_STATE2", "wlrect", nullptr},
      {"IDW_SPEAK_GRID", "IDC_WL_RECT_STATE3", "wlrect", nullptr},
      {"IDW_SPEAK_GRID", "IDC_WL_RECT_PIE_CHART", "wlrect", nullptr},
      {"IDW_TRACK_SELECT", "IDC_WL_TXT_SELECT_TRACK", "wltext", nullptr},
      {"IDW_TRACK_SELECT", "IDC_LSTCTRL_TRACK", "list", nullptr},
      {"IDW_TRACK_SELECT", "IDC_BTN_OK", "button", nullptr},
      {"IDW_TRACK_SELECT", "IDC_BTN_CANCEL", "button", nullptr},
      {"IDW_ABOUT", "IDC_WL_TXT_TITLE", "wltext", "关于"},
      {"IDW_ABOUT", "IDC_WL_PIC_LOGO", "wlpicture", nullptr},
      {"IDW_ABOUT", "IDC_WL_TXT_VERSION", "wltext", "Zova ver 2.1.02"},
      {"IDW_ABOUT", "IDC_WL_TXT_COPYRIGHT", "wltext", nullptr},
      {"IDW_ABOUT", "IDC_BTN_HOMEPAGE", "button", nullptr},
      {"IDW_ABOUT", "IDC_BTN_OK", "button", "确定"},
      {"IDW_ADD_TEMPO", "IDC_STA_TITLE", "static", "曲速属性"},
      {"IDW_ADD_TEMPO", "IDC_STA_POS", "static", "位置"},
      {"IDW_ADD_TEMPO", "IDC_STA_BAR", "static", "小节"},
      {"IDW_ADD_TEMPO", "IDC_EDT_BAR", "edit", nullptr},
      {"IDW_ADD_TEMPO", "IDC_STA_BEAT", "static", "拍"},
      {"IDW_ADD_TEMPO", "IDC_EDT_BEAT", "edit", nullptr},
      {"IDW_ADD_TEMPO", "IDC_SPN_BEAT", "spin", nullptr},
      {"IDW_ADD_TEMPO", "IDC_STA_QUANTIZED_TIME", "static", "tick"},
      {"IDW_ADD_TEMPO", "IDC_EDT_QUANTIZED_TIME", "edit", nullptr},
      {"IDW_ADD_TEMPO", "IDC_SPN_QUANTIZED_TIME", "spin", nullptr},
      {"IDW_ADD_TEMPO", "IDC_STA_TEMPO", "static", "曲速"},
      {"IDW_ADD_TEMPO", "IDC_EDT_TEMPO", "edit", nullptr},
      {"IDW_ADD_TEMPO", "IDC_SPN_TEMPO", "spin", nullptr},
      {"IDW_ADD_TEMPO", "IDC_STA_TEMPO_TIPS", "static", "(20 to 400)"},
      {"IDW_ADD_TEMPO", "IDC_BTN_OK", "button", "确定"},
      {"IDW_ADD_TEMPO", "IDC_BTN_CANCEL", "button", "取消"},
      {"IDW_ADD_BEAT", "IDC_STA_TITLE", "static", "节拍属性"},
      {"IDW_ADD_BEAT", "IDC_STA_BAR_POS", "static", "起点"},
      {"IDW_ADD_BEAT", "IDC_EDT_BAR_POS", "edit", nullptr},
      {"IDW_ADD_BEAT", "IDC_SPN_BAR_POS", "spin", nullptr},
      {"IDW_ADD_BEAT", "IDC_STA_BAR", "static", "小节"},
      {"IDW_ADD_BEAT", "IDC_STA_BEAT", "static", "拍子"},
      {"IDW_ADD_BEAT", "IDC_EDT_BEAT_NUMERATOR", "edit", nullptr},
      {"IDW_ADD_BEAT", "IDC_SPN_BEAT_NUMERATOR", "spin", nullptr},
      {"IDW_ADD_BEAT", "IDC_STA_NUM_RANGE", "static", "(1-255) /"},
      {"IDW_ADD_BEAT", "IDC_CMB_BEAT_DENOMINATOR", "combo", nullptr},
      {"IDW_ADD_BEAT", "IDC_BTN_OK", "button", nullptr},
      {"IDW_ADD_BEAT", "IDC_BTN_CANCEL", "button", nullptr},
      {"IDW_ADD_SEGMENT", "IDC_WL_TXT_TITLE", "wltext", "区段高级设定"},
      {"IDW_ADD_SEGMENT", "IDC_STA_SEGMENT_NAME", "static", nullptr},
      {"IDW_ADD_SEGMENT", "IDC_STA_SINGER", "static", "音源"},
      {"IDW_ADD_SEGMENT", "IDC_EDT_SEGMENT", "edit", nullptr},
      {"IDW_ADD_SEGMENT", "IDC_CMB_SINGER", "combo", nullptr},
      {"IDW_ADD_SEGMENT", "IDC_BTN_OK", "button", nullptr},
      {"IDW_ADD_SEGMENT", "IDC_BTN_CANCEL", "button", nullptr},
      {"IDW_BAT_INPUT_LYRICS", "IDC_WL_TXT_TITLE", "wltext", "批量输入歌词"},
      {"IDW_BAT_INPUT_LYRICS", "IDC_RAD_INPUT_CHINESE", "radio", "输入汉字（标点符号和字母会被自动忽略）"},
      {"IDW_BAT_INPUT_LYRICS", "IDC_RAD_INPUT_PINYIN", "radio", "输入拼音（拼音之间用空格分开，汉字会被自动忽略）"},
      {"IDW_BAT_INPUT_LYRICS", "IDC_EDT_INPUT", "edit", nullptr},
      {"IDW_BAT_INPUT_LYRICS", "IDC_BTN_OK", "button", nullptr},
      {"IDW_BAT_INPUT_LYRICS", "IDC_BTN_CANCEL", "button", nullptr},
      {"IDW_PROGRESS", "IDC_STA_TITLE", "static", "文件导出"},
      {"IDW_PROGRESS", "IDC_PRG_PROGRESS", "progress", nullptr},
      {"IDW_PROGRESS", "IDC_STA_INFO", "static", "正在导出，请稍候.."},
  };
  // A missing control ends the test at once, since the lines after it read through the pointer; a
  // wrong kind or text is recorded and the loop goes on.
  for (const Case& c : cases) {
    const SkinControl* control = FindControl(Id(c.window), Id(c.control));
    ASSERT_NE(control, nullptr) << c.window << " has no " << c.control;
    EXPECT_EQ(utf8(control->kind), c.kind) << c.window << " " << c.control;
    if (c.text) {
      EXPECT_EQ(utf8(control->text), c.text) << c.window << " " << c.control;
    }
  }
  // Places, tips and states the program relies on.
  const SkinControl* pan = FindControl(1095, Id("IDC_WL_RECT_SLIDER_PAN"));
  // The rectangle is 28 by 27 and starts at y 66, below the skin's own window height of 43. It
  // fits only once the window is made taller, as with the 128 high size previewed at the end of
  // this file.
  EXPECT_EQ(CRect(pan->rect), CRect(245, 66, 273, 93));
  EXPECT_FALSE(pan->visible);
  EXPECT_EQ(utf8(FindControl(1095, Id("IDC_CHK_M"))->attributes.Get(u"tooltip")), "不播放此轨道");
  EXPECT_EQ(utf8(FindControl(1095, Id("IDC_CHK_S"))->attributes.Get(u"tooltip")), "只播放此轨道");
  EXPECT_EQ(utf8(FindControl(1095, Id("IDC_BTN_C"))->attributes.Get(u"tooltip")), "选择此轨的音源");
  EXPECT_EQ(utf8(FindControl(1067, Id("IDC_BTN_PLAY"))->attributes.Get(u"tooltip")), "试听");
  // 1111 is IDW_TRACK_SELECT and 1044 is IDC_BTN_OK.
  EXPECT_FALSE(FindControl(1111, 1044)->enabled) << "OK waits for a chosen track";
  // 1067 is IDW_SPEAK_GRID. These checks fix only width and height, so the two controls may move
  // within the window without failing here. 1094 is the rectangle that DrawGridStandIns fills with
  // the State pictures.
  EXPECT_EQ(FindControl(1067, 1084)->rect.right - FindControl(1067, 1084)->rect.left, 424);
  EXPECT_EQ(FindControl(1067, 1084)->rect.bottom - FindControl(1067, 1084)->rect.top, 148);
  EXPECT_EQ(FindControl(1067, 1094)->rect.right - FindControl(1067, 1094)->rect.left, 61);
  EXPECT_EQ(FindControl(1067, 1094)->rect.bottom - FindControl(1067, 1094)->rect.top, 142);
  for (const char* name : {"IDC_BTN_LOGO", "IDC_BTN_AD"}) {
    EXPECT_EQ(utf8(FindControl(1000, Id(name))->attributes.Get(u"cursor")), "hand") << name;
  }
}

// Qt paints edits, combos and lists with the colours the skin gives them or
// their window; without both a text and a ground colour they come out white.
TEST_F(ZovaSkin, EditsCombosAndListsHaveReadableColours) {
  // The weights add up to 1000, so the result runs from 0 for black to 255 for white, in whole
  // numbers.
  auto lightness = [](COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; };
  for (const auto& [name, id] : ids) {
    if (!startsWith(name, "IDW_")) continue;
    const SkinWindow* w = skin->FindWindow(id);
    ASSERT_NE(w, nullptr) << name;
    for (const SkinControl& c : w->controls) {
      if (c.kind != u"edit" && c.kind != u"combo" && c.kind != u"list") continue;
      COLORREF text = 0, ground = 0;
      // The control's own colour comes first. The window is asked only when the control has none,
      // because the second call would otherwise overwrite the colour already found.
      ASSERT_TRUE(c.attributes.GetColor(u"textcolor", &text) || w->attributes.GetColor(u"textcolor", &text))
          << name << " " << c.id;
      ASSERT_TRUE(c.attributes.GetColor(u"bkcolor", &ground) || w->attributes.GetColor(u"bkcolor", &ground))
          << name << " " << c.id;
      // The text has to be the lighter of the two by at least 100: text at 218 on a ground of 23
      // passes with 195, while the same pair swapped fails.
      EXPECT_GE(lightness(text) - lightness(ground), 100) << name << " " << c.id;
      // Unlike the two colours above, this one must stand on the control itself; the window's
      // attributes are not consulted.
      EXPECT_TRUE(c.attributes.Has(u"selectcolor")) << name << " " << c.id;
    }
  }
}

// Goes from the header to the skin, with the name's prefix deciding where an id must turn up. The
// loop passes over the IDR_ names, so the string, colours and styles are checked one by one after
// it.
TEST_F(ZovaSkin, EveryIdOfTheHeaderIsInTheSkin) {
  std::set<UINT> cursors;
  for (const CSkin::Cursor& c : skin->GetCursors()) cursors.insert(c.id);
  for (const auto& [name, id] : ids) {
    if (startsWith(name, "IDW_")) {
      EXPECT_NE(skin->FindWindow(id), nullptr) << name;
    } else if (startsWith(name, "IDC_CURSOR_")) {
      EXPECT_TRUE(cursors.count(id)) << name;
      // In Win32 a null instance asks for the system's own cursors, so the address of a local
      // serves as a non-null one.
      int instance = 0;
      EXPECT_NE(LoadCursor(&instance, MAKEINTRESOURCE(id)), nullptr) << name;
    } else if (startsWith(name, "IDC_") && !kProgramIds.count(name)) {
      // This branch must come after the one for IDC_CURSOR_, which shares its prefix: tried first,
      // it would look for the cursors among the window controls and fail.
      EXPECT_TRUE(InAnyWindow(id)) << name << " is in no skin window";
    }
  }
  // Starts from the numbers instead of the names, so a cursor that vanished from both the header
  // and the skin is still missed here.
  for (UINT id : {140u, 141u, 143u, 144u}) EXPECT_TRUE(cursors.count(id)) << id;
  CString text;
  ASSERT_TRUE(LoadStringResource(Id("IDR_MAINFRAME"), text));
  // The document string as MFC reads it: seven fields parted by line breaks, among them the window
  // title first, the file filter fourth and the extension fifth. The second is empty, and its line
  // break must stay or the later fields would move up by one.
  EXPECT_EQ(utf8(text), "Zova\n\nZova\nZova Files (*.zvp)\n.zvp\nZova.Document\nZova Document");
  for (const char* colour : {"IDR_COLOR_LINE", "IDR_COLOR_WHITE", "IDR_COLOR_GRAY2"}) {
    // No colour is asked for; the result alone tells whether the skin has the name.
    EXPECT_TRUE(GetSkinColor(toC(QString::fromLatin1(colour)), nullptr)) << colour;
  }
  for (const char16_t* style : {u"IDR_HOR_SB_1", u"IDR_VER_SB_1", u"IDC_SLDEX_SCAL_HOR", u"IDC_SLDEX_SCAL_VER",
                                u"IDC_SLDEX_HISTOGRAM", u"IDC_STA_HISTOGRAM"}) {
    EXPECT_NE(skin->FindStyle(style), nullptr) << QString::fromUtf16(style).toStdString();
  }
}

// Every command of the menus, as ids in order: a popup as 0xFFFFFFFF with
// its text, a separator as 0.
void flatten(CMenu& menu, std::vector<std::pair<UINT, std::string>>& out) {
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
    CString text;
    // By position, because separators and popups have no command id of their own to be asked by.
    menu.GetMenuString(i, text, MF_BYPOSITION);
    out.emplace_back(menu.GetMenuItemID(static_cast<int>(i)), utf8(text));
    // The items of a popup follow directly after the popup itself, so the list reads as the menu
    // does from top to bottom, at whatever depth.
    if (CMenu* sub = menu.GetSubMenu(static_cast<int>(i))) flatten(*sub, out);
  }
}

TEST_F(ZovaSkin, MenusHoldTheirItemsInOrder) {
  CMenu main;
  // 128 is IDR_MAINFRAME, which names the menu, the accelerator table and the string of the main
  // window alike.
  ASSERT_TRUE(main.LoadMenu(128));
  const char* popups[] = {"文件", "编辑", "音源", "轨道", "帮助"};
  // Asserted before the loop so that each position from 0 to 4 exists.
  ASSERT_EQ(main.GetMenuItemCount(), 5u);
  for (int i = 0; i < 5; ++i) {
    CString text;
    main.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    EXPECT_EQ(utf8(text), popups[i]);
  }
  // The voice popup: its submenus stand at positions 3, 4 and 5.
  CMenu* voice = main.GetSubMenu(2);
  ASSERT_NE(voice, nullptr);
  const char* voiceSubmenus[] = {"说话音源", "歌声音源", "合成引擎"};
  for (int i = 0; i < 3; ++i) {
    CString text;
    // i runs from 0 to 2, so 3 + i gives the positions 3 to 5. An added or removed item ahead of
    // them shifts the submenus and fails here.
    voice->GetMenuString(static_cast<UINT>(3 + i), text, MF_BYPOSITION);
    EXPECT_EQ(utf8(text), voiceSubmenus[i]);
    EXPECT_NE(voice->GetSubMenu(3 + i), nullptr);
  }
  struct Case {
    UINT menu;
    std::vector<std::pair<UINT, std::string>> commands;  // every command with its text, separators left out
  };
  // The lists are compared in order and with repeats: 32821 stands twice in the first menu, and
  // one entry more or less would fail. The tab in a text parts the label from the shortcut shown
  // beside it; the shortcut that really works is checked in the accelerator test.
  const Case cases[] = {
      {128,
       {{57600, "新建工程\tCtrl+N"},
        {57601, "打开工程\tCtrl+O"},
        {57603, "保存工程\tCtrl+S"},
        {57604, "另存为工程\tCtrl+Shift+S"},
        {32805, "导入Midi文件"},
        {32899, "导入Nn文件"},
        {32777, "导出WAV文件"},
        {57665, "退出"},
        {57643, "撤销\tCtrl+Z"},
        {57644, "重做\tCtrl+Y"},
        {32897, "切换说话音源"},
        {32898, "切换唱歌音源"},
        {32821, "无"},
        {32821, "无"},
        {32837, "引擎1"},
        {32838, "引擎2"},
        {32806, "删除"},
        {32808, "插入说话轨道"},
        {32807, "追加说话轨道"},
        {32809, "插入唱歌轨道"},
        {32810, "追加唱歌轨道"},
        {32811, "插入伴奏轨道"},
        {32812, "追加伴奏轨道"},
        {57670, "帮助...\tF1"},
        {32820, "检查更新"},
        {57664, "关于..."}}},
      {130, {{32774, "删除"}}},
      {132,
       {{32778, "剪切\tCtrl+X"},
        {32779, "复制\tCtrl+C"},
        {32780, "粘贴\tCtrl+V"},
        {32781, "删除"},
        {32782, "全选\tCtrl+A"},
        {32784, "批量输入歌词"},
        {32785, "自动作曲"},
        {32786, "1/1"},
        {32787, "1/2"},
        {32788, "1/4"},
        {32789, "1/8"},
        {32790, "1/16"},
        {32791, "1/32"},
        {32792, "1/64"},
        {32793, "三连音"}}},
      {133,
       {{32786, "1/1"},
        {32787, "1/2"},
        {32788, "1/4"},
        {32789, "1/8"},
        {32790, "1/16"},
        {32791, "1/32"},
        {32792, "1/64"},
        {32793, "三连音"}}},
      {136, {{32802, "删除这句台词"}, {32803, "添加一句台词"}, {32804, "删除该轨道的所有台词"}}},
      {138, {{32817, "导入伴奏"}}},
  };
  // One name for each case other than 128, in the order of the cases. popupIndex advances only on
  // those, so a new case needs its name at the matching place here.
  const char* firstPopups[] = {"Segment", "编辑窗", "Quantize", "SpeakGrid", "伴奏轨道"};
  int popupIndex = 0;
  for (const Case& c : cases) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(c.menu)) << c.menu;
    if (c.menu != 128) {
      CString text;
      menu.GetMenuString(0, text, MF_BYPOSITION);
      EXPECT_EQ(utf8(text), firstPopups[popupIndex++]) << c.menu;
    }
    std::vector<std::pair<UINT, std::string>> all;
    flatten(menu, all);
    std::vector<std::pair<UINT, std::string>> commands;
    for (const auto& item : all) {
      // Leaves only real commands. The places of separators and popups are therefore not covered
      // by the comparison and are checked separately where they matter.
      if (item.first != 0 && item.first != static_cast<UINT>(-1)) commands.push_back(item);
    }
    EXPECT_EQ(commands, c.commands) << "menu " << c.menu;
  }
  // The quantize popup of the note menu has the separator before the triplet.
  CMenu note;
  ASSERT_TRUE(note.LoadMenu(132));
  // The quantize popup is the last item of the first popup, so its index is the item count less
  // one.
  CMenu* quantize = note.GetSubMenu(0)->GetSubMenu(static_cast<int>(note.GetSubMenu(0)->GetMenuItemCount()) - 1);
  ASSERT_NE(quantize, nullptr);
  // The seven lengths from 1/1 to 1/64 take positions 0 to 6, which puts the separator at 7 and
  // the triplet at 8.
  EXPECT_EQ(quantize->GetMenuItemID(7), 0u);
}

// The accelerator tables as the skin file gives them, read with the kit's
// key parser.
std::map<UINT, std::vector<ACCEL>> acceleratorTables(const CSkin& skin) {
  QFile file(kSkinDir + QStringLiteral("/the.xui"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  std::map<UINT, std::vector<ACCEL>> tables;
  UINT table = 0;
  // The file may give an id as a number or as a name: a number is used as it is, and anything else
  // is looked up in the skin's ids.
  auto id = [&skin](const QString& text) {
    bool number = false;
    UINT value = text.toUInt(&number);
    if (!number) skin.FindId(toC(text), &value);
    return value;
  };
  while (!xml.atEnd()) {
    // atEnd also becomes true after a parse error, so a broken file ends the loop with the tables
    // read so far instead of running on.
    if (!xml.readNext() || !xml.isStartElement()) continue;
    // Keys carry no table of their own; each belongs to the accelerators element opened last, so
    // the table is remembered from one element to the next.
    if (xml.name() == QLatin1String("accelerators")) table = id(xml.attributes().value(QLatin1String("id")).toString());
    if (xml.name() != QLatin1String("key")) continue;
    ACCEL a{};
    EXPECT_TRUE(kit::ParseAcceleratorKeys(xml.attributes().value(QLatin1String("keys")).toString(), &a.fVirt, &a.key));
    a.cmd = static_cast<WORD>(id(xml.attributes().value(QLatin1String("command")).toString()));
    // Appended in file order, which the test relies on when it compares entry by entry.
    tables[table].push_back(a);
  }
  return tables;
}

// A window that keeps the commands it is sent.
class CommandSink : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The low word of wParam is the command id; the high word tells where the command came from
    // and is left out. The message still goes on to CWnd as usual.
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> commands;
};

// Checks each key in two ways: the entry in the skin file against the expected one, and, for keys
// without modifiers, a key press sent through the table the kit loaded. The first finds a wrong
// entry, the second a table that does not work.
TEST_F(ZovaSkin, AcceleratorsGoKeyByKey) {
  struct Key {
    const char* keys;
    UINT command;
  };
  const std::map<UINT, std::vector<Key>> expected{
      {128,
       {{"Ctrl+N", 57600},
        {"Ctrl+O", 57601},
        {"Ctrl+S", 57603},
        {"Ctrl+Shift+S", 57604},
        {"Ctrl+Z", 57643},
        {"Alt+Backspace", 57643},
        {"Ctrl+Y", 57644},
        {"F1", 57670},
        {"F2", 32822},
        {"F3", 32823},
        {"F4", 32824},
        {"F5", 32825},
        {"F7", 32827},
        {"F8", 32828},
        {"F9", 32829},
        {"F10", 32830},
        {"F11", 32831},
        {"F12", 32832}}},
      {142,
       {{"Z", 32866}, {"S", 32859}, {"X", 32869}, {"D", 32860}, {"C", 32868}, {"V", 32870}, {"G", 32861}, {"B", 32871},
        {"H", 32862}, {"N", 32872}, {"J", 32863}, {"M", 32873}, {",", 32874}, {"L", 32864}, {".", 32875}, {";", 32865},
        {"/", 32876}, {"Q", 32848}, {"2", 32839}, {"W", 32849}, {"3", 32841}, {"E", 32850}, {"4", 32842}, {"R", 32851},
        {"T", 32852}, {"6", 32843}, {"Y", 32853}, {"7", 32844}, {"U", 32854}, {"I", 32855}, {"9", 32845}, {"O", 32856},
        {"0", 32846}, {"P", 32857}, {"-", 32847}, {"[", 32858}}},
  };
  const std::map<UINT, std::vector<ACCEL>> tables = acceleratorTables(*skin);
  CommandSink sink;
  // It is not shown here; it exists to have a handle that the translated commands can be sent to.
  ASSERT_TRUE(sink.CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  for (const auto& [table, keys] : expected) {
    ASSERT_TRUE(tables.count(table)) << table;
    const std::vector<ACCEL>& entries = tables.at(table);
    // Equal sizes make the indexing below valid and also catch a key that was added to the skin
    // but not here.
    ASSERT_EQ(entries.size(), keys.size()) << table;
    HACCEL loaded = LoadAccelerators(nullptr, MAKEINTRESOURCE(table));
    ASSERT_NE(loaded, nullptr) << table;
    for (size_t i = 0; i < keys.size(); ++i) {
      ACCEL want{};
      // The expected key goes through the same parser as the skin's, so this compares what the two
      // texts mean. An error in the parser itself could go unnoticed here.
      ASSERT_TRUE(kit::ParseAcceleratorKeys(QString::fromUtf8(keys[i].keys), &want.fVirt, &want.key));
      EXPECT_EQ(entries[i].fVirt, want.fVirt) << table << " " << keys[i].keys;
      EXPECT_EQ(entries[i].key, want.key) << table << " " << keys[i].keys;
      EXPECT_EQ(entries[i].cmd, keys[i].command) << table << " " << keys[i].keys;
      // The flags must be exactly FVIRTKEY: F1 goes on, while Ctrl+N carries one more flag and
      // stops here.
      if (want.fVirt != FVIRTKEY) continue;  // modifiers cannot be held down here
      // A key without modifiers sends its command through the kit's table.
      sink.commands.clear();
      // Built by hand instead of posted, so no message loop is needed. In Win32,
      // TranslateAccelerator sends the command before it returns, and the sink can be read
      // straight afterwards.
      MSG msg{sink.GetSafeHwnd(), WM_KEYDOWN, want.key, 0, 0, {0, 0}};
      EXPECT_TRUE(TranslateAccelerator(sink.GetSafeHwnd(), loaded, &msg)) << table << " " << keys[i].keys;
      // Compares the whole list, so a command sent twice fails as well as a wrong one.
      EXPECT_EQ(sink.commands, std::vector<UINT>{keys[i].command}) << table << " " << keys[i].keys;
    }
  }
  // F6 has no command, and neither do 32840 and 32867 among the piano keys.
  MSG f6{sink.GetSafeHwnd(), WM_KEYDOWN, VK_F1 + 5, 0, 0, {0, 0}};
  EXPECT_FALSE(TranslateAccelerator(sink.GetSafeHwnd(), LoadAccelerators(nullptr, MAKEINTRESOURCE(128)), &f6));
  sink.DestroyWindow();
}

// Every picture file a skin attribute names, with where it was named.
std::map<QString, QString> picturesNamedBySkin() {
  QFile file(kSkinDir + QStringLiteral("/the.xui"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  std::map<QString, QString> names;
  while (!xml.atEnd()) {
    if (!xml.readNext() || !xml.isStartElement()) continue;
    for (const QXmlStreamAttribute& a : xml.attributes()) {
      const QString value = a.value().toString();
      // Recognises pictures by the ending of the value, whatever the attribute is called, so a new
      // picture attribute is covered without a change here. The comparison heeds case.
      if (value.endsWith(QLatin1String(".png")) || value.endsWith(QLatin1String(".bmp"))) {
        // A picture named several times is kept once, with the last line that names it.
        names[value] = QStringLiteral("line %1").arg(xml.lineNumber());
      }
    }
  }
  return names;
}

// Loads the pictures in three groups: those in the table, with their measures; the numbered splash
// frames; and whatever the skin file names. After that it checks the width of the combined
// pictures that the styles name.
TEST_F(ZovaSkin, EveryPictureLoadsWithRoomForItsResizePoint) {
  struct Case {
    const char* name;
    int x, y;           // resize point; -1: none; y -2: picture height - 4
    int frames;         // states side by side
    int width, height;  // 0: any
  };
  const Case cases[] = {
      {"View.bmp", -1, -1, 1, 0, 0},
      {"Note.png", 2, 2, 1, 0, 0},
      {"NoteC.png", 2, 2, 1, 0, 0},
      {"NoteCut.png", 1, 1, 1, 0, 0},
      {"TMGNote.png", 1, 1, 1, 0, 0},
      {"SongPos.png", 5, -2, 1, 0, 0},
      {"PianoStartFlag.png", 5, 9, 1, 10, 0},
      {"PianoEndFlag.png", 5, 9, 1, 10, 0},
      {"MultiTrackStartFlag.png", 5, 14, 1, 12, 0},
      {"MultiTrackEndFlag.png", 5, 14, 1, 12, 0},
      {"SegmentN.png", 3, 3, 1, 0, 0},
      {"SegmentS.png", 4, 4, 1, 0, 0},
      {"TrackItemS.png", 4, 4, 1, 0, 0},
      {"TagBkN.png", 150, 23, 1, 281, 43},
      {"TagBkS.png", 150, 23, 1, 281, 43},
      {"AudioTagBkN.png", 150, 23, 1, 281, 43},
      {"AudioTagBkS.png", 150, 23, 1, 281, 43},
      {"CircularSlider.png", -1, -1, 4, 0, 0},
      {"CircularSlider2.png", -1, -1, 4, 0, 0},
      {"CircularSlider3.png", -1, -1, 4, 0, 0},
      {"CircularSlider4.png", -1, -1, 4, 0, 0},
      {"CircularSlider5.png", -1, -1, 4, 0, 0},
      {"CircularSliderThumb.png", -1, -1, 4, 0, 0},
      {"FeelingBk.png", 9, 6, 1, 0, 0},
      {"FeelingSplitter.png", -1, -1, 1, 0, 0},
      {"State1.png", 5, 0, 1, 0, 0},
      {"State2.png", 5, 0, 1, 0, 0},
      {"State3.png", 5, 0, 1, 0, 0},
      {"HistogramBk.png", -1, -1, 4, 0, 0},
      {"HistogramThumb.png", -1, -1, 4, 0, 0},
      {"PianoHeader.png", 1, 1, 1, 0, 0},
      {"PianoBlackKeyS.png", 1, 2, 1, 0, 0},
      {"PianoWhiteKey.png", -1, -1, 1, 0, 0},
      {"PianoWhiteKeyS.png", -1, -1, 1, 0, 0},
      {"PianoBlackKey.png", -1, -1, 1, 0, 0},
      {"NORPianoKey.png", 1, 1, 1, 6, 28},
      {"TMGPianoKey.png", 1, 1, 1, 6, 28},
      {"PITPianoKey.png", 1, 1, 1, 6, 28},
      {"VOLPianoKey.png", 1, 1, 1, 6, 28},
      {"VIAPianoKey.png", 1, 1, 1, 6, 28},
      {"VIFPianoKey.png", 1, 1, 1, 6, 28},
  };
  for (const Case& c : cases) {
    // Each image got here is given back with ReleaseImage. The assertion that follows leaves only
    // when there is no image to give back.
    LibUIDK::HKITIMAGE image = LibUIDK::GetImage(toC(QString::fromLatin1(c.name)).str());
    ASSERT_NE(image, nullptr) << c.name;
    const int w = image->GetWidth(), h = image->GetHeight();
    // A remainder would mean that the states cannot all have the same width, and cutting by w /
    // frames would drift across them.
    EXPECT_EQ(w % c.frames, 0) << c.name;
    if (c.width) {
      EXPECT_EQ(w, c.width) << c.name;
    }
    if (c.height) {
      EXPECT_EQ(h, c.height) << c.name;
    }
    // The stretched column and row lie inside the picture (inside a tile for
    // the lane pictures, which are drawn 3 x 14 at a time).
    const int tileW = c.width == 6 ? 3 : w / c.frames, tileH = c.height == 28 ? 14 : h;
    if (c.x >= 0) {
      EXPECT_LT(c.x, tileW) << c.name;
    }
    if (c.y >= 0) {
      EXPECT_LT(c.y, tileH) << c.name;
    }
    // Here the point lies 4 above the lower edge, so the picture must be at least 4 high for it to
    // be inside.
    if (c.y == -2) {
      EXPECT_GE(h - 4, 0) << c.name;
    }
    LibUIDK::ReleaseImage(image);
  }
  for (int i = 1; i <= 72; ++i) {
    // The number is padded to two digits, giving SS_loop-01 to SS_loop-72, and the backslash is
    // the folder separator that skin names use.
    const QString name = QStringLiteral("Splash\\SS_loop-%1.png").arg(i, 2, 10, QLatin1Char('0'));
    LibUIDK::HKITIMAGE frame = LibUIDK::GetImage(toC(name).str());
    ASSERT_NE(frame, nullptr) << name.toStdString();
    // The frames have the size of IDW_SPLASH, 720 by 480, as checked in the window test above.
    EXPECT_EQ(frame->GetWidth(), 720);
    EXPECT_EQ(frame->GetHeight(), 480);
    LibUIDK::ReleaseImage(frame);
  }
  for (const auto& [name, where] : picturesNamedBySkin()) {
    LibUIDK::HKITIMAGE image = LibUIDK::GetImage(toC(name).str());
    // Recorded without stopping, so one run lists every missing picture; that is why the release
    // below needs its own null check.
    EXPECT_NE(image, nullptr) << name.toStdString() << " named at " << where.toStdString();
    if (image) LibUIDK::ReleaseImage(image);
  }
  // Combined state pictures hold four equal frames.
  const std::pair<const char16_t*, std::vector<const char16_t*>> combined[] = {
      {u"IDR_HOR_SB_1", {u"arrowstart", u"arrowend", u"track", u"thumb"}},
      {u"IDR_VER_SB_1", {u"arrowstart", u"arrowend", u"track", u"thumb"}},
      {u"IDC_SLDEX_HISTOGRAM", {u"bkcombine", u"thumbcombine"}},
  };
  for (const auto& [style, parts] : combined) {
    for (const char16_t* part : parts) {
      const CString name = skin->FindStyle(style)->attributes.Get(part);
      LibUIDK::HKITIMAGE image = LibUIDK::GetImage(name.str());
      ASSERT_NE(image, nullptr) << QString::fromUtf16(part).toStdString() << " " << utf8(name);
      // Only divisibility is checked, which is what cutting the picture into four equal widths
      // needs.
      EXPECT_EQ(image->GetWidth() % 4, 0) << utf8(name);
      LibUIDK::ReleaseImage(image);
    }
  }
}

// The grid's knobs and mood chart are made by the program over their
// placeholders; the preview shows their pictures there, filled halfway.
void DrawGridStandIns(QImage& image, const SkinWindow& w) {
  // Maps each placeholder's control id to its knob picture. The ids 1087 to 1090 share one
  // picture, and the last three have one each.
  const std::map<UINT, QString> knobs{
      {1087, QStringLiteral("CircularSlider2.png")}, {1088, QStringLiteral("CircularSlider2.png")},
      {1089, QStringLiteral("CircularSlider2.png")}, {1090, QStringLiteral("CircularSlider2.png")},
      {1091, QStringLiteral("CircularSlider3.png")}, {1092, QStringLiteral("CircularSlider4.png")},
      {1093, QStringLiteral("CircularSlider5.png")}};
  QPainter p(&image);
  for (const SkinControl& c : w.controls) {
    const QRect r(c.rect.left, c.rect.top, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top);
    if (auto it = knobs.find(c.id); it != knobs.end()) {
      const QImage knob(QDir(kSkinDir).filePath(it->second));
      // The picture holds four states side by side, so f is the width of one. State 0 is drawn
      // over the whole rectangle first, then state 1 on top of it.
      const int f = knob.width() / 4;
      p.drawImage(r, knob, QRect(0, 0, f, knob.height()));
      // Only the left half may be painted now, so state 1 shows there and state 0 stays visible on
      // the right.
      p.setClipRect(QRect(r.left(), r.top(), r.width() / 2, r.height()));
      p.drawImage(r, knob, QRect(f, 0, f, knob.height()));
      // Without this the number below, and all later controls, would be cut to this knob's left
      // half.
      p.setClipping(false);
      p.setPen(QColor(226, 230, 235));
      p.drawText(r, Qt::AlignCenter, QStringLiteral("50"));
    } else if (c.id == 1094) {
      p.drawImage(r, QImage(QDir(kSkinDir).filePath(QStringLiteral("FeelingBk.png"))));
      // With the rectangle 142 high, inner is 132 and each part gets 44: 40 of picture and 4 of
      // gap. The parts then start 5, 49 and 93 below the top.
      const int inner = r.height() - 10;
      int top = r.top() + 5;
      for (int k = 1; k <= 3; ++k) {
        const QRect part(r.left() + 2, top, r.width() - 4, inner / 3 - 4);
        p.drawImage(part, QImage(QDir(kSkinDir).filePath(QStringLiteral("State%1.png").arg(k))));
        top += inner / 3;
        if (k < 3) {
          // top already stands at the next part here, so a splitter 10 high that starts 7 above it
          // covers the gap of 4 and reaches 3 pixels into each neighbour. The third part has none
          // after it.
          p.drawImage(QRect(r.left(), top - 7, r.width(), 10),
                      QImage(QDir(kSkinDir).filePath(QStringLiteral("FeelingSplitter.png"))));
        }
      }
    }
  }
}

// A skinned window bound to any skin window id.
class SkinWindowUnderTest : public LibUIDK::CUIWnd {
public:
  explicit SkinWindowUnderTest(UINT id) : m_id(id) {}
  int SetSkinWindowId() override {
    // Sets the base class's field from the constructor's id, so one class can stand for each skin
    // window in the loop below.
    m_skinWindowId = m_id;
    return 0;
  }

private:
  UINT m_id;
};

// Builds each window of the header in turn, checks its size and controls, and saves a picture for
// people to look at. The checks come before the preview because PreviewSkinWindow changes the
// window's check marks. The looks are not compared with anything; only saving must succeed.
TEST_F(ZovaSkin, EveryWindowIsBuiltByTheKitAndPreviewed) {
  // Saving an image does not create folders, so the folder has to exist first.
  QDir().mkpath(QStringLiteral(SKIN_PREVIEW_DIR));
  for (const auto& [name, id] : ids) {
    if (!startsWith(name, "IDW_")) continue;
    const SkinWindow* w = skin->FindWindow(id);
    ASSERT_NE(w, nullptr) << name;
    SkinWindowUnderTest wnd(id);
    // Only the main window is created with resource id 128, and only it is checked for a title and
    // an icon below; the others pass 0. WS_POPUP alone adds no caption or border, so the client
    // area can equal the skin's size.
    ASSERT_TRUE(wnd.CreateFromSkin(id == 1000 ? 128 : 0, WS_POPUP)) << name;
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(w->size.cx, w->size.cy)) << name;
    if (id == 1000) {
      CString title;
      wnd.GetWindowText(title);
      EXPECT_EQ(utf8(title), "Zova");
      EXPECT_FALSE(wnd.GetWidget()->windowIcon().availableSizes().isEmpty());
    }
    // Windowless controls are the kit's own; window controls are made by the
    // kind's factory once one is registered.
    for (const SkinControl& c : w->controls) {
      // A kind that is neither windowless nor registered with a factory passes without a check
      // here; the preview sketches it if no child window has its id.
      if (c.kind.Left(2) == u"wl") {
        EXPECT_NE(wnd.GetWLControl(c.id), nullptr) << name << " " << c.id;
      } else if (LibUIDK::FindSkinControlKind(c.kind)) {
        EXPECT_NE(wnd.GetDlgItem(static_cast<int>(c.id)), nullptr) << name << " " << c.id;
      }
    }
    QImage preview = PreviewSkinWindow(wnd, *w);
    // Drawn at the places the skin file gives, which match because this window has not been
    // resized.
    if (id == 1067) DrawGridStandIns(preview, *w);
    EXPECT_TRUE(preview.save(QStringLiteral(SKIN_PREVIEW_DIR "/%1.png").arg(QString::fromStdString(name))));
    // The sizes the program gives these windows: the main window after its
    // creation, a track header on a tall row.
    const std::map<UINT, CSize> resized{{1000, CSize(1280, 500)}, {1095, CSize(307, 128)}};
    // Windows not in the map are previewed at the skin's size only. For the two that are, the new
    // size becomes part of the file name, so the first picture is kept.
    if (auto it = resized.find(id); it != resized.end()) {
      wnd.MoveWindow(0, 0, it->second.cx, it->second.cy);
      const QImage larger = PreviewSkinWindow(wnd, *w);
      EXPECT_TRUE(larger.save(QStringLiteral(SKIN_PREVIEW_DIR "/%1-%2x%3.png")
                                  .arg(QString::fromStdString(name))
                                  .arg(it->second.cx)
                                  .arg(it->second.cy)));
    }
    // Destroyed in each round, while the skin is still loaded; TearDown releases the skin only
    // after the loop.
    wnd.DestroyWindow();
  }
  // One sheet for the whole folder, so it is made once after the loop.
  EXPECT_TRUE(PictureSheet(kSkinDir).save(QStringLiteral(SKIN_PREVIEW_DIR "/pictures.png")));
}

}  // namespace
