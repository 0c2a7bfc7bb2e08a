// The command handler's table: every entry the main window offers a
// message to before its message map.
#include "main_frame_handler.h"

#include "Resource.h"
#include "kit_messages.h"
#include "window_messages.h"
#include "wnd.h"

using H = CMainFrameHandler;
using LibUIDK::CUIWndHandler;

// The base gets the id of the main window, just as the splash's handler passes IDW_SPLASH. The
// class declares no data members of its own, so nothing else needs setting up here.
CMainFrameHandler::CMainFrameHandler() : CUIWndHandler(IDW_MAIN) {}

// Each row ties a message, a command id, an id range or a notification to a member function, so a
// new handler needs a row here as well as its declaration. WM_DOC_TEMPO_CHANGED and
// WM_DOC_BEAT_CHANGED have Empty here and a second row in CMainFrame's message map, where the
// tempo and beat texts are updated; check both tables before changing what a message does.
const std::vector<LibUIDK::UIWNDHANDLERENTRY>& CMainFrameHandler::GetHandlerTable() const {
  // Built on the first call and shared by all later ones; the rows hold member pointers and no
  // object, so that sharing is harmless. A range row relies on its ids being numbered in one run:
  // an unrelated id placed between IDC_RAD_WIN_NOR and IDC_RAD_WIN_VIF would reach OnLaneButton
  // too.
  static const std::vector<LibUIDK::UIWNDHANDLERENTRY> table{
      Message(WM_CREATE, &H::OnCreate),
      Message(WM_DESTROY, &H::OnDestroy),
      Message(WM_IUI_QUERY_HANDLER, &H::Empty),
      Command(ID_FILE_NEW, &H::OnFileNew),
      Command(ID_FILE_OPEN, &H::OnFileOpen),
      Command(ID_FILE_SAVE, &H::OnFileSave),
      Command(ID_FILE_SAVE_AS, &H::OnFileSaveAs),
      Command(ID_FILE_IMPORT_MIDI, &H::OnImportMidi),
      Command(ID_FILE_IMPORT_NN, &H::OnImportNn),
      Command(ID_FILE_EXPORT_WAV, &H::OnExportWav),
      CommandRange(ID_SONG_VOICE_FIRST, ID_SONG_VOICE_LAST, &H::OnSongVoiceMenu),
      Command(ID_VOICE_SWITCH_SPEECH, &H::Empty),
      Command(ID_VOICE_SWITCH_SONG, &H::Empty),
      Command(ID_ENGINE_1, &H::Empty),
      Command(ID_ENGINE_2, &H::Empty),
      Command(ID_HELP, &H::OnHelp),
      Command(ID_HELP_CHECK_UPDATE, &H::OnCheckUpdate),
      Command(ID_AUTO_COMPOSE, &H::OnAutoCompose),
      Command(IDC_BTN_PLAY, &H::OnPlay),
      Command(IDC_BTN_STOP, &H::OnStop),
      Command(IDC_CHK_REPEAT, &H::OnRepeat),
      Command(IDC_BTN_TO_BEGIN, &H::Empty),
      Command(IDC_CHK_START_FLAG, &H::Empty),
      Command(IDC_CHK_END_FLAG, &H::Empty),
      CommandRange(IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF, &H::OnLaneButton),
      Command(IDC_BTN_LOGO, &H::OnHomePage),
      Command(IDC_BTN_AD, &H::OnHomePage),
      Message(WM_VERSION_CHECKED, &H::OnVersionChecked),
      Message(WM_OPEN_PROJECT_FILE, &H::OnOpenProjectFile),
      Message(WM_OPEN_DOCUMENT_FILE, &H::OnOpenDocumentFile),
      Message(WM_GET_SPEECH_VOICES, &H::OnGetSpeechVoices),
      Message(WM_GET_SONG_VOICES, &H::OnGetSongVoices),
      Message(WM_SPEAK_SEGMENT_CREATED, &H::OnSpeakSegmentCreated),
      Message(WM_SING_SEGMENT_CREATED, &H::OnSingSegmentCreated),
      Message(WM_AUDIO_SEGMENT_CREATED, &H::OnAudioSegmentCreated),
      Message(WM_LYRIC_TO_PINYIN, &H::OnLyricToPinyin),
      Message(WM_PREVIEW_WHITE_KEY, &H::OnPreviewWhiteKey),
      Message(WM_STOP_WHITE_KEY, &H::OnStopWhiteKey),
      Message(WM_PREVIEW_BLACK_KEY, &H::OnPreviewBlackKey),
      Message(WM_STOP_BLACK_KEY, &H::OnStopBlackKey),
      Message(8429, &H::Empty),
      Message(8430, &H::Empty),
      Message(WM_DOC_SEGMENT_CHANGED, &H::OnDocSegmentChanged),
      Message(WM_DOC_TRACK_CHANGED, &H::OnDocTrackChanged),
      Message(WM_DOC_PLAYPOS_CHANGED, &H::Empty),
      Message(WM_DOC_MARKER_CHANGED, &H::Empty),
      Message(WM_DOC_NOTE_CHANGED, &H::Empty),
      Message(WM_DOC_SPEAK_SEGMENT_CHANGED, &H::Empty),
      Message(WM_DOC_NOTE_TIMING_CHANGED, &H::Empty),
      Message(WM_DOC_TEMPO_CHANGED, &H::Empty),
      Message(WM_DOC_BEAT_CHANGED, &H::Empty),
      Notify(static_cast<UINT>(VN_NOTE_DRAWN), IDC_VIEW_PIANO_EDITOR, &H::Empty),
  };
  // The reference stays valid after the return because the table is static; a plain local would be
  // gone by then.
  return table;
}
