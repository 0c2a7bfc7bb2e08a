/*
 * Lays out voice folders in a temporary directory or uses the runnable tree, points g_appFolder at
 * them, and checks what gets listed, named, loaded and freed. The scans fill two parallel vectors,
 * names and folders, where one index stands for one voice. LoadSongVoice picks its voice by index
 * from g_songVoiceFolders, so tests that load a song voice fill that global first. AppFolderScope
 * puts the folder back when a test ends, but the global voice lists keep what the last test left
 * in them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "ansi_text.h"
#include "segment.h"
#include "synthesis_test_support.h"
#include "voices.h"

using namespace synthesis_test;

namespace {

using VoiceList = std::vector<std::pair<std::u16string, std::u16string>>;

// Puts the folder first in each pair, so the sort goes by folder and expectations don't depend on
// the order a scan finds voices in. Both vectors must have the same length, since names sets the
// bound for both.
VoiceList Sorted(const std::vector<std::u16string>& names, const std::vector<std::u16string>& folders) {
  VoiceList out;
  for (std::size_t i = 0; i < names.size(); ++i) out.emplace_back(folders[i], names[i]);
  std::sort(out.begin(), out.end());
  return out;
}

// The name has to be on the first line, because ReadVoiceName looks no further.
std::string Chr(const std::u16string& name) { return "name=" + ToAnsi(name) + "\r\nversion=1\n"; }

// Each file takes the folder's name, as in alto/alto.bnk. Only the .chr gets real content; the
// rest hold one byte, enough for a scan but not for loading an engine.
void WriteSongVoice(const TempDir& app, const std::string& f, const std::vector<std::string>& exts,
                    const std::string& chr) {
  for (const std::string& ext : exts) {
    app.Write("voice/song/" + f + "/" + f + ext, ext == ".chr" ? chr : "x");
  }
}

const std::vector<std::string> kAllSongFiles = {".inf", ".voice", ".bnk", ".chr", ".nsp"};

}  // namespace

TEST(VoiceScan, SongVoicesNeedTheirFilesButNotTheNsp) {
  TempDir app;
  WriteSongVoice(app, "alto", kAllSongFiles, Chr(u"中音"));
  WriteSongVoice(app, "nonsp", {".inf", ".voice", ".bnk", ".chr"}, Chr(u"无nsp"));
  WriteSongVoice(app, "nobnk", {".inf", ".voice", ".chr", ".nsp"}, Chr(u"缺bnk"));
  WriteSongVoice(app, "novoice", {".inf", ".bnk", ".chr", ".nsp"}, Chr(u"缺voice"));
  WriteSongVoice(app, ".hidden", kAllSongFiles, Chr(u"隐藏"));
  // With no name= line in its .chr, this voice is still listed, under its folder's name.
  WriteSongVoice(app, "unnamed", kAllSongFiles, "title=nothing\n");
  app.Write("voice/song/plain", "a plain file");
  AppFolderScope scope(app.Path(""));
  // The entry already present shows that a scan appends. It also counts in the result: kept plus
  // alto, nonsp and unnamed gives 4.
  std::vector<std::u16string> names = {u"kept"}, folders = {u"kept"};
  EXPECT_EQ(ScanSongVoices(names, folders), 4);
  EXPECT_EQ(Sorted(names, folders),
            (VoiceList{{u"alto", u"中音"}, {u"kept", u"kept"}, {u"nonsp", u"无nsp"}, {u"unnamed", u"unnamed"}}));
}

TEST(VoiceScan, SpeechVoicesNeedAVoiceFileAndTheirChr) {
  TempDir app;
  // The .voice file needn't carry the folder's name, unlike the .chr beside it.
  app.Write("voice/speech/vemio/vemio_nor.voice", "x");
  app.Write("voice/speech/vemio/vemio.chr", Chr(u"小美"));
  app.Write("voice/speech/other/a.voice", "x");
  app.Write("voice/speech/other/other.chr", Chr(u"另一个"));
  app.Write("voice/speech/novoice/novoice.chr", Chr(u"没有"));
  app.Write("voice/speech/nochr/n.voice", "x");
  app.Write("voice/speech/.hidden/h.voice", "x");
  app.Write("voice/speech/.hidden/.hidden.chr", Chr(u"隐藏"));
  app.Write("voice/speech/loose.voice", "x");
  AppFolderScope scope(app.Path(""));
  std::vector<std::u16string> names, folders;
  EXPECT_EQ(ScanSpeechVoices(names, folders), 2);
  EXPECT_EQ(Sorted(names, folders), (VoiceList{{u"other", u"另一个"}, {u"vemio", u"小美"}}));
}

TEST(VoiceScan, MissingVoiceFolderGivesEmptyLists) {
  TempDir app;
  AppFolderScope scope(app.Path("nothing-here"));
  std::vector<std::u16string> names, folders;
  EXPECT_EQ(ScanSongVoices(names, folders), 0);
  EXPECT_EQ(ScanSpeechVoices(names, folders), 0);
}

TEST(VoiceScan, TheRunnableTreeListsItsVoices) {
  AppFolderScope scope(AppDir());
  std::vector<std::u16string> songNames, songFolders, speechNames, speechFolders;
  EXPECT_GE(ScanSongVoices(songNames, songFolders), 2);
  EXPECT_EQ(ScanSpeechVoices(speechNames, speechFolders), 1);
  EXPECT_EQ(speechFolders, std::vector<std::u16string>{u"vemio"});
  EXPECT_TRUE(std::find(songFolders.begin(), songFolders.end(), u"linxi") != songFolders.end());
}

TEST(ReadVoiceName, OnlyTheFirstLineCounts) {
  struct Case {
    const char* label;
    std::string bytes;
    const char* expected;  // the output after the call, which starts as "before"
  };
  // A return of 1 means the file could be read, not that a name was found: without name= at the
  // very start, the output stays "before". An empty name differs from that, as it does overwrite
  // the output.
  const Case cases[] = {
      {"crlf", "name=Alto\r\nname=Other", "Alto"},
      {"lf", "name=Alto\nmore", "Alto"},
      {"byte 255 ends the line",
       "name=Al\xff"
       "to",
       "Al"},
      {"end of file", "name=Alto", "Alto"},
      {"empty name", "name=\n", ""},
      {"no name line", "voice=Alto\nname=Late\n", "before"},
      {"name not first", "\nname=Late\n", "before"},
      {"empty file", "", "before"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    dir.Write("v.chr", c.bytes);
    std::string name = "before";
    EXPECT_EQ(ReadVoiceName(dir.Path("v.chr"), name), 1) << c.label;
    EXPECT_EQ(name, c.expected) << c.label;
  }
  std::string name = "before";
  EXPECT_EQ(ReadVoiceName(dir.Path("missing.chr"), name), 0);
  EXPECT_EQ(name, "before");
}

TEST(ReadVoiceName, ALongLineIsCutAt999Bytes) {
  TempDir dir;
  // The limit covers the whole line, prefix included: 999 bytes less the 5 of "name=" leave 994.
  dir.Write("v.chr", "name=" + std::string(1500, 'a') + "\n");
  std::string name;
  ASSERT_EQ(ReadVoiceName(dir.Path("v.chr"), name), 1);
  EXPECT_EQ(name.size(), 994u);
}

TEST(LoadVoice, AnIndexPastTheListCreatesNothing) {
  g_songVoiceFolders = {u"linxi"};
  // Made-up non-null handles, compared but never dereferenced, tell an untouched output from one
  // set to null.
  auto* engineSentinel = reinterpret_cast<SongEngineHandle>(0x1);
  auto* bankSentinel = reinterpret_cast<SongBankHandle>(0x2);
  SongEngineHandle engine = engineSentinel;
  SongBankHandle bank = bankSentinel;
  // With one folder in the list, 1 is the first index past the end and -1 lies before the start.
  for (int index : {1, -1}) {
    EXPECT_EQ(LoadSongVoice(&engine, &bank, index), 0);
    EXPECT_EQ(engine, engineSentinel);
    EXPECT_EQ(bank, bankSentinel);
  }
}

TEST(LoadVoice, SongVoicesOfTheTreeAndOneWithoutNsp) {
  TempDir app;
  // Copies a real voice without its .nsp, renaming each file to match the new folder, bare.
  const std::u16string real = AppDir() + u"/voice/song/linxi/linxi";
  for (const char* ext : {".inf", ".voice", ".bnk", ".chr"}) {
    std::filesystem::create_directories(app.path() / "voice/song/bare");
    std::filesystem::copy_file(ToUtf8(real + FromUtf8(ext)),
                               app.path() / "voice/song/bare" / (std::string("bare") + ext));
  }
  for (const std::u16string& folder : {AppDir(), app.Path("")}) {
    AppFolderScope scope(folder);
    // Scans append, so without clearing, index 0 in the second round would still be a voice of the
    // first folder.
    g_songVoiceNames.clear();
    g_songVoiceFolders.clear();
    ASSERT_GE(ScanSongVoices(g_songVoiceNames, g_songVoiceFolders), 1);
    SongEngineHandle engine = nullptr;
    SongBankHandle bank = nullptr;
    LoadSongVoice(&engine, &bank, 0);
    EXPECT_NE(engine, nullptr);
    EXPECT_NE(bank, nullptr);
    freeSongEngine(engine, bank);
  }
}

TEST(LoadVoice, EverySpeechEngineIsTheBuiltInVoice) {
  AppFolderScope scope(AppDir());
  // The tree lists a single speech voice, yet roles 3 and 99 load an engine too.
  for (int role : {0, 3, 99}) {
    SpeechEngineHandle engine = LoadSpeechVoice(role);
    EXPECT_NE(engine, nullptr) << role;
    freeSpeechEngine(engine);
  }
  TempDir empty;
  // Destroyed before the outer scope, so g_appFolder goes back to the runnable tree first and then
  // to its value before the test.
  AppFolderScope none(empty.Path(""));
  EXPECT_EQ(LoadSpeechVoice(0), nullptr);
}

TEST(FreeSegmentEngine, EachKindLetsGoOfWhatItHoldsAndForgetsIt) {
  AppFolderScope scope(AppDir());
  g_songVoiceFolders = {u"linxi"};
  SpeakSegment line(0, 1920);
  // The local copies of the handles outlast FreeSegmentEngine, which nulls the segment's own
  // fields, and allow the second free below.
  auto* speech = LoadSpeechVoice(0);
  line.engine = speech;
  SingSegment song(0, 1920);
  SongEngineHandle engine = nullptr;
  SongBankHandle bank = nullptr;
  LoadSongVoice(&engine, &bank, 0);
  song.engine = engine;
  song.bank = bank;
  ASSERT_TRUE(speech && engine && bank);
  FreeSegmentEngine(line);
  FreeSegmentEngine(song);
  // The casts give both list elements the same type, which the braced list needs for its
  // deduction.
  for (const Segment* segment : {static_cast<Segment*>(&line), static_cast<Segment*>(&song)}) {
    EXPECT_EQ(segment->engine, nullptr);
    EXPECT_EQ(segment->bank, nullptr);
  }
  // The engine no longer knows a freed handle.
  EXPECT_LT(freeSpeechEngine(speech), 0);
  // Passing null for the other handle makes each result speak for one handle alone.
  EXPECT_LT(freeSongEngine(engine, nullptr), 0);
  EXPECT_LT(freeSongEngine(nullptr, bank), 0);
}
