// The project: tempo and time-signature lists, tracks, play markers and
// position, undo and redo lists, recycle bin and modified flag. Every
// change made through it is announced to the registered views and then
// to the main window.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "doc_frame.h"
#include "doc_notices.h"
#include "note_list.h"
#include "param_line.h"
#include "recycle_bin.h"
#include "segment.h"
#include "time_base.h"
#include "track_data.h"
#include "undo_history.h"
#include "win_types.h"
#include "zova_action.h"

constexpr int MAX_TRACKS_PER_KIND = 4;

class CZovaDoc {
public:
  CZovaDoc();
  virtual ~CZovaDoc();
  CZovaDoc(const CZovaDoc&) = delete;
  CZovaDoc& operator=(const CZovaDoc&) = delete;

  // Windows. Views get the notices in registration order, then the main
  // window; the frame answers what the document asks the main window.
  void AddView(HWND view) { m_views.push_back(view); }
  const std::vector<HWND>& GetViews() const { return m_views; }
  void SetMainWindow(HWND mainWindow, DocFrame* frame);
  HWND GetMainWindow() const { return m_mainWnd; }

  // Time base: pure conversions over the two lists.
  int TickToMs(int tick) const;
  int MsToTick(int ms) const;
  float AdvancePlayTick(float tick) const;
  int GetPreRollTicks() const;
  int BarBeatToTick(int bar, int beat) const;
  int TickToBarBeat(int tick, int* bar, int* beat, int* offset) const;
  int GetTimeSignatureAtBar(int bar, int* numerator, int* denominator) const;
  Tempo* GetTempoAtTick(int tick) const;
  int GetTempoAndBeatAtTick(int tick, Tempo** tempo, Beat** beat) const;
  TempoTimeMap BuildTempoTimeMap() const;

  // Markers. Set/Enable answer 1 when nothing changes, else announce, 0.
  Marker* GetStartMarker() { return &m_startMarker; }
  Marker* GetEndMarker() { return &m_endMarker; }
  int SetStartMarkerTick(int tick);
  int SetEndMarkerTick(int tick);
  int EnableStartMarker(int enabled);
  int EnableEndMarker(int enabled);

  // Tempo list, in tick order; the list owns its entries. Removing never
  // frees: the caller parks the entry, keeps it in a record or deletes it.
  // Places are found by halving, so a caller that changes a listed
  // entry's tick keeps that order, or takes the entry out and inserts it
  // again.
  // Silent ordered insert, behind entries of the same tick; the index.
  int InsertTempo(Tempo* tempo);
  // Adds and announces (code 0). When an entry already lies at the tick it
  // takes the values and is announced as changed (code 2); the given
  // object then stays the caller's. The index of the entry holding the
  // values; -1 for null.
  int AddTempo(Tempo* tempo);
  int RemoveTempoAt(int index);
  int RemoveTempo(Tempo* tempo);
  // Silent removal, not freed; the index it had, or -1.
  int TakeOutTempo(Tempo* tempo);
  Tempo* GetTempo(int index) const;
  int GetTempoCount() const { return static_cast<int>(m_tempos.size()); }
  int FindTempo(const Tempo* tempo) const;
  int FindTempoByTick(int tick) const;
  // Indices ascending; the first entry never moves. Records one undo step.
  // A move that would take any entry past the last tick or bar a project
  // file may hold is refused whole: -2, nothing changes.
  int MoveTempos(const std::vector<int>& indices, int delta);
  // A mark moved by its dialog, silently and in key order. Onto an entry
  // already at the tick (bar) it merges as a drag does, so that the list
  // never holds two marks at one place: the moved mark takes that entry's
  // place with its own values, in one recorded move that an undo takes
  // back. A signature moved onto the first one at bar 0 merges and stays.
  // 0; 1 when it stays put or is not listed.
  int MoveTempoTo(Tempo* tempo, int tick);
  int MoveBeatTo(Beat* beat, int bar);

  // Time-signature list, the same by bar.
  int InsertBeat(Beat* beat);
  int AddBeat(Beat* beat);
  int RemoveBeatAt(int index);
  int RemoveBeat(Beat* beat);
  int TakeOutBeat(Beat* beat);
  Beat* GetBeat(int index) const;
  int GetBeatCount() const { return static_cast<int>(m_beats.size()); }
  int FindBeat(const Beat* beat) const;
  int FindBeatByBar(int bar) const;
  int MoveBeats(const std::vector<int>& indices, int delta);

  // Tracks, top to bottom; the document owns them. AddTrack takes the
  // track and answers its index; -1 for null, -2 when its kind already has
  // four tracks (the track then stays the caller's). DeleteTrack is not
  // recorded and frees the track's segments and notes, which older records
  // may name: it empties both undo lists and the bin.
  int AddTrack(TrackData* track, const TrackKey& before);
  int DeleteTrack(const TrackKey& key);
  TrackData* FindTrack(const TrackKey& key) const;
  TrackData* GetTrack(int index) const;
  int GetTrackCount() const { return static_cast<int>(m_tracks.size()); }
  int GetSpeakTrackCount() const { return CountTracks(SEGMENT_SPEAK); }
  int GetSingTrackCount() const { return CountTracks(SEGMENT_SING); }
  int GetAudioTrackCount() const { return CountTracks(SEGMENT_AUDIO); }

  // Notes.
  int AddNote(Note* note, SingSegment* segment, bool ordered);
  int RemoveNotes(const NoteList& notes, SingSegment* segment);
  // For the imports and the composer, which replace a segment's notes
  // without recording: every note is removed (code 1 each) and freed, and
  // since older records may name them, both undo lists and the bin are
  // emptied. Tempo marks such an import removes afterwards are then named
  // by no record and may be deleted. 0; -1 for no segment.
  int DiscardNotes(SingSegment* segment);
  int FindSingTrackOfNote(const Note* note, TrackData** track, int* index) const;
  int BuildNotePitchLine(SingSegment* segment, ParamLine& out) const;

  // Play position; SetPlayPos may be called from the engine's thread.
  int GetPlayPos() const { return m_playPos.load(); }
  int SetPlayPos(int tick);
  int InvalidateViews(HWND except);

  // Notices.
  int NotifyMarker(Marker* marker, int code);
  int NotifyTempo(Tempo* tempo, int code);
  int NotifyBeat(Beat* beat, int code);
  int NotifySegment(HWND sender, const TrackKey& key, Segment* segment, int code);
  int NotifyTrack(const TrackKey& key, TrackData* track, int code);
  int NotifyNote(HWND sender, SingSegment* segment, Note* note, int code);
  int NotifySpeakSegment(HWND sender, SpeakSegment* segment);
  int NotifyNoteTiming(HWND sender, Note* note);

  // Undo and redo. Lists hold records newest first. PushAction copies the
  // record onto the undo list and empties the redo list; the caller marks
  // the document modified. Undo and Redo answer 1 while the program is
  // busy, else 0.
  int PushAction(const CZovaAction& action);
  int Undo();
  int Redo();
  const std::deque<CZovaAction>& GetUndoList() const { return m_history.GetUndoList(); }
  const std::deque<CZovaAction>& GetRedoList() const { return m_history.GetRedoList(); }
  CZovaRecycleBin& GetRecycleBin() { return m_recycleBin; }
  // Empties both lists, freeing what their records alone hold, and frees
  // everything parked.
  void ClearUndoHistory();

  // Document protocol.
  virtual int SaveModified();
  virtual int DoFileSave();
  virtual int DoSave(const std::u16string* path, bool replaceTitle);
  virtual int OnSaveDocument(const std::u16string& path);
  virtual int IsModified() const { return m_modified; }
  virtual void SetModifiedFlag(int modified) { m_modified = modified; }
  virtual int OnNewDocument();
  virtual void DeleteContents();
  int CreateDefaultContent();

  const std::u16string& GetPathName() const { return m_path; }
  void SetPathName(std::u16string path) { m_path = std::move(path); }

  // Display names of the voices, filled once by the main window.
  std::vector<std::u16string> speechVoiceNames;
  std::vector<std::u16string> songVoiceNames;

private:
  class PlayPosCourier;

  int CountTracks(int type) const;
  void SendToAll(UINT message, WPARAM wParam, LPARAM lParam, HWND skip);
  void AnnouncePlayPos(int oldTick, int newTick);
  int SetMarkerTick(Marker& marker, int tick);
  int EnableMarker(Marker& marker, int enabled, UINT mainWindowMessage);

  std::u16string m_path;
  std::vector<HWND> m_views;
  HWND m_mainWnd = nullptr;
  DocFrame* m_frame = nullptr;
  Marker m_startMarker{0, 0, 1};
  Marker m_endMarker{0, 0, 0};
  // MoveBeats with the lowest bar a moved signature keeps.
  int MoveBeatsKeeping(const std::vector<int>& indices, int delta, int lowestKept);

  std::vector<std::unique_ptr<Tempo>> m_tempos;
  std::vector<std::unique_ptr<Beat>> m_beats;
  std::vector<std::unique_ptr<TrackData>> m_tracks;
  std::atomic<std::int32_t> m_playPos{0};
  UndoHistory m_history;
  CZovaRecycleBin m_recycleBin;
  std::int32_t m_modified = 0;
  std::unique_ptr<PlayPosCourier> m_courier;
};
