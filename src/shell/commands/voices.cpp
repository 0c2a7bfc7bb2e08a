// The voices: the program's folder and the voice lists at creation, the
// voice menus, the voice, engine and defaults of each new segment, and the
// engines released when segments and tracks go away.
#include <algorithm>

#include "Resource.h"
#include "app_folder.h"
#include "dialogs.h"
#include "doc_notices.h"
#include "main_frame.h"
#include "main_frame_handler.h"
#include "menu.h"
#include "speech_line.h"
#include "voices.h"
#include "window_messages.h"

namespace {

// Leaves one unit of the segment's name field for the terminating zero.
constexpr int NAME_UNITS = SEGMENT_NAME_UNITS - 1;

// Cuts a long name at NAME_UNITS and ends it at once, so the field holds a terminated string
// whatever the voice folder was called. An empty name gives n = 0 and an empty field.
void SetSegmentName(Segment& segment, const std::u16string& name) {
  const std::size_t n = std::min<std::size_t>(name.size(), NAME_UNITS);
  std::copy_n(name.data(), n, segment.name);
  segment.name[n] = 0;
}

// Item i gets the id firstId + i, and OnSongVoiceMenu subtracts the same base to find the voice
// again, so the order of names must not change between filling the menu and the click. count must
// not exceed names.size(). A popup that the menu does not have is skipped.
void AppendVoices(CMenu* submenu, const std::vector<std::u16string>& names, UINT firstId, std::size_t count) {
  if (!submenu) return;
  for (std::size_t i = 0; i < count; ++i) {
    submenu->AppendMenu(MF_STRING, firstId + static_cast<UINT>(i), CString(names[i]));
  }
}

// The segment takes song voice `voice`: its index, name, and a new engine
// and bank in place of the old pair, which go first.
void GiveSongVoice(SingSegment& segment, int voice) {
  // A negative voice becomes a huge unsigned number and fails this test too. The old name then
  // stays, but the reload below is still tried.
  if (static_cast<std::size_t>(voice) < g_songVoiceNames.size()) {
    SetSegmentName(segment, g_songVoiceNames[static_cast<std::size_t>(voice)]);
  }
  if (!ReloadSongVoice(segment, voice)) AfxMessageBox(u"初始化唱歌音源失败（E20001）");
}

}  // namespace

// Releases the engine of each segment of the track, whatever its kind; the segments themselves
// stay in the track. It serves both the removal of a track and the end of the main window.
void FreeTrackEngines(TrackData& track) {
  for (int i = 0; i < track.GetCount(); ++i) FreeSegmentEngine(*track.GetAt(i));
}

int CMainFrameHandler::OnCreate(CWnd* pWnd, WPARAM, LPARAM) {
  CheckVersionAtStartUp(pWnd);
  g_appFolder = ExecutableFolder();
  SpeechEngineHandle test = LoadSpeechVoice(g_speechVoice);
  // A failed voice is reported but does not stop the start: the handler still returns 0, and the
  // window opens without it.
  if (!test) AfxMessageBox(u"初始化说话音源失败（E10001）");
  // Only a test: it is not kept.
  freeSpeechEngine(test);
  return 0;
}

int BuildVoiceMenus(CMenu* voicePopup) {
  // The lists are scanned even when there is no popup to fill, because the handlers below take
  // names and indexes from them.
  ScanSongVoices(g_songVoiceNames, g_songVoiceFolders);
  ScanSpeechVoices(g_speechVoiceNames, g_speechVoiceFolders);
  if (!voicePopup) return 0;
  // Song voices beyond the routed command range would be items that do
  // nothing; they stay out of the menu.
  const std::size_t songs =
      std::min<std::size_t>(g_songVoiceNames.size(), ID_SONG_VOICE_LAST - ID_SONG_VOICE_FIRST + 1);
  AppendVoices(voicePopup->GetSubMenu(4), g_songVoiceNames, ID_SONG_VOICE_FIRST, songs);
  // With 3 song voices, the song items take ID_SONG_VOICE_FIRST to +2 and the speech items start
  // at +4. OnSongVoiceMenu turns the latter away, since their index is not below the song count.
  AppendVoices(voicePopup->GetSubMenu(3), g_speechVoiceNames,
               ID_SONG_VOICE_FIRST + 1 + static_cast<UINT>(g_songVoiceNames.size()), g_speechVoiceNames.size());
  // Submenus 3, 4 and 5 are all looked up by position before anything is deleted from the popup
  // itself; an earlier deletion could shift them.
  for (int position : {3, 4}) {
    if (CMenu* submenu = voicePopup->GetSubMenu(position)) submenu->DeleteMenu(ID_VOICE_NONE, MF_BYCOMMAND);
  }
  if (CMenu* engines = voicePopup->GetSubMenu(5)) {
    engines->DeleteMenu(ID_ENGINE_1, MF_BYCOMMAND);
    engines->DeleteMenu(ID_ENGINE_2, MF_BYCOMMAND);
  }
  voicePopup->DeleteMenu(ID_VOICE_SWITCH_SPEECH, MF_BYCOMMAND);
  voicePopup->DeleteMenu(ID_VOICE_SWITCH_SONG, MF_BYCOMMAND);
  // This position counts what is left after the two deletions above, so moving this line could
  // remove another item.
  voicePopup->DeleteMenu(3, MF_BYPOSITION);
  return 0;
}

int CMainFrameHandler::OnSongVoiceMenu(CWnd* pWnd, WPARAM wParam, LPARAM) {
  // The item's id gives the index in g_songVoiceNames: ID_SONG_VOICE_FIRST + 2 is voice 2. An id
  // outside the list does nothing.
  const int voice = static_cast<int>(LOWORD(wParam)) - static_cast<int>(ID_SONG_VOICE_FIRST);
  if (voice < 0 || static_cast<std::size_t>(voice) >= g_songVoiceNames.size()) return 0;
  if (AfxMessageBox(u"是否修改所有唱歌轨道的音源？", MB_YESNO) != IDYES) return 0;
  // Set only after the user agreed, and before the tracks are changed: song segments created later
  // start with this voice too, even when no track changes now.
  g_songVoice = voice;
  CZovaDoc* doc = static_cast<CMainFrame*>(pWnd)->GetDocument();
  bool changed = false;
  for (int t = 0; t < doc->GetTrackCount(); ++t) {
    TrackData* track = doc->GetTrack(t);
    if (track->GetType() != SEGMENT_SING || track->GetCount() == 0) continue;
    auto* segment = static_cast<SingSegment*>(track->GetAt(0));
    // A segment that already sings with this voice is left alone, but one whose engine failed to
    // load is tried again.
    if (segment->songVoiceIndex == voice && segment->engine) continue;
    GiveSongVoice(*segment, voice);
    changed = true;
  }
  // The names are saved with the project, and the views show them.
  if (changed) {
    doc->SetModifiedFlag(1);
    doc->InvalidateViews(nullptr);
  }
  return 0;
}

int CMainFrameHandler::OnSpeakSegmentCreated(CWnd* pWnd, WPARAM, LPARAM lParam) {
  auto* segment = reinterpret_cast<SpeakSegment*>(lParam);
  const CZovaDoc* doc = static_cast<CMainFrame*>(pWnd)->GetDocument();
  // The role is an index into the speech voices. The name comes from the document's copy of the
  // list, which the main window fills before it makes the default project; an index outside it
  // leaves the name as it was.
  segment->roleIndex = g_speechVoice;
  if (static_cast<std::size_t>(segment->roleIndex) < doc->speechVoiceNames.size()) {
    SetSegmentName(*segment, doc->speechVoiceNames[static_cast<std::size_t>(segment->roleIndex)]);
  }
  if (!segment->engine) {
    segment->engine = LoadSpeechVoice(segment->roleIndex);
    if (!segment->engine) AfxMessageBox(u"初始化说话音源失败（E10003）");
  }
  segment->volume = segment->speed = segment->pitch = segment->quality = 50;
  // The shares start as a wholly normal voice: 100 for normal and 0 for the others.
  segment->normalShare = 100;
  segment->happyShare = segment->sadShare = segment->spare = 0;
  return 0;
}

int CMainFrameHandler::OnSingSegmentCreated(CWnd*, WPARAM, LPARAM lParam) {
  auto* segment = reinterpret_cast<SingSegment*>(lParam);
  // When the current song voice is not in the list, the segment keeps the index it came with, and
  // the load below uses that one.
  if (static_cast<std::size_t>(g_songVoice) < g_songVoiceNames.size()) {
    SetSegmentName(*segment, g_songVoiceNames[static_cast<std::size_t>(g_songVoice)]);
    segment->songVoiceIndex = g_songVoice;
  }
  if (!segment->engine) {
    // LoadSongVoice writes through pointers to typed handles, so the fields go through locals and
    // are copied back. Engine and bank are stored together, even after a failure.
    auto* engine = static_cast<SongEngineHandle>(segment->engine);
    auto* bank = static_cast<SongBankHandle>(segment->bank);
    LoadSongVoice(&engine, &bank, segment->songVoiceIndex);
    segment->engine = engine;
    segment->bank = bank;
    if (!segment->engine) AfxMessageBox(u"初始化唱歌音源失败（E20001）");
  }
  return 0;
}

int CMainFrameHandler::OnDocSegmentChanged(CWnd* pWnd, WPARAM wParam, LPARAM lParam) {
  const auto* notice = reinterpret_cast<const SegmentNotice*>(wParam);
  Segment* segment = notice ? notice->segment : nullptr;
  // Only speech lines that belong to a track are handled here; song segments pass through
  // unchanged.
  if (!segment || !segment->owner || segment->owner->GetType() != SEGMENT_SPEAK) return 0;
  if (lParam == DOC_OP_ADDED && !segment->engine) {
    // A line coming back (an undone deletion, a redone drawing) lost its
    // engine when it went; it gets one again and keeps its place.
    auto* line = static_cast<SpeakSegment*>(segment);
    line->engine = LoadSpeechVoice(line->roleIndex);
    if (!line->engine) AfxMessageBox(u"初始化说话音源失败（E10003）");
  } else if (lParam == DOC_OP_ADDED && segment->pos <= TICKS_PER_WHOLE) {
    // A new line that starts within the first whole note is moved along by the track's count: with
    // 3 lines it starts at 3 whole notes. A line placed further on keeps its position.
    segment->pos = segment->owner->GetCount() * TICKS_PER_WHOLE;
    // The position was written straight into the segment, so the change has to be announced for
    // the views to follow.
    static_cast<CMainFrame*>(pWnd)->GetDocument()->NotifySegment(nullptr, notice->key, segment, DOC_OP_CHANGED);
  } else if (lParam == DOC_OP_REMOVED) {
    // Only the engine goes. The segment keeps its roleIndex, from which the first branch loads the
    // engine again if the line returns.
    FreeSegmentEngine(*segment);
  }
  return 0;
}

int CMainFrameHandler::OnDocTrackChanged(CWnd*, WPARAM wParam, LPARAM lParam) {
  const auto* notice = reinterpret_cast<const TrackNotice*>(wParam);
  // Only a removal matters, and the notice must still carry the track, since its segments are
  // walked to free their engines.
  if (lParam == DOC_OP_REMOVED && notice && notice->track) FreeTrackEngines(*notice->track);
  return 0;
}

int CMainFrameHandler::OnGetSpeechVoices(CWnd*, WPARAM, LPARAM lParam) {
  auto* names = reinterpret_cast<std::vector<std::u16string>*>(lParam);
  // The names are added to the sender's vector without clearing it, so asking twice with the same
  // vector would double them. lParam must point to a vector.
  names->insert(names->end(), g_speechVoiceNames.begin(), g_speechVoiceNames.end());
  return 0;
}

int CMainFrameHandler::OnGetSongVoices(CWnd*, WPARAM, LPARAM lParam) {
  auto* names = reinterpret_cast<std::vector<std::u16string>*>(lParam);
  names->insert(names->end(), g_songVoiceNames.begin(), g_songVoiceNames.end());
  return 0;
}

int CMainFrameHandler::OnLyricToPinyin(CWnd*, WPARAM wParam, LPARAM lParam) {
  // wParam is the text to read and lParam the sender's buffer for the result; both must stay valid
  // during the call.
  CharToPinyin(reinterpret_cast<const char16_t*>(wParam), reinterpret_cast<char16_t*>(lParam), 9);
  return 1;
}
