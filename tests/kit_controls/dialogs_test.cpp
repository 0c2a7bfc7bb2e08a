// Message boxes and file dialogs answered through the test seam.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "answers.h"
#include "control_wnd.h"
#include "dialogs.h"

namespace {

TEST(MessageBoxSeam, TheResponderSeesTheRequestAndItsAnswerComesBack) {
  std::vector<kit::MessageBoxRequest> seen;
  // The responder stands in for the user: it gets the request and its return value becomes the
  // result of the call.
  kit::SetMessageBoxResponder([&seen](const kit::MessageBoxRequest& r) {
    seen.push_back(r);
    // The type also carries the icon bits, so it is masked before the button set is compared.
    return (r.type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDCANCEL : IDYES;
  });
  EXPECT_EQ(MessageBox(nullptr, u"Save changes to Zova?", u"Zova", MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
  EXPECT_EQ(AfxMessageBox(u"曲头的标记无法删除！", MB_YESNO | MB_ICONERROR), IDYES);
  // The responder refers to the local vector, so it must be removed before that goes out of scope.
  kit::SetMessageBoxResponder(nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, u"Save changes to Zova?");
  EXPECT_EQ(seen[0].caption, u"Zova");
  EXPECT_EQ(seen[1].type & MB_ICONMASK, MB_ICONERROR);
}

TEST(FileDialogFilter, FrameworkFiltersBecomeQtFilters) {
  struct Case {
    const char16_t* filter;
    QStringList expected;
  };
  // The label is kept whole, even with a pattern in it, and the real pattern follows in brackets
  // with ";" turned into spaces. The closing "||" may be missing, and an empty filter gives an
  // empty list.
  const Case cases[] = {
      {u"Zova project File(*.zvp)|*.zvp||", {"Zova project File(*.zvp) (*.zvp)"}},
      {u"Wav File(*.wav)|*.wav", {"Wav File(*.wav) (*.wav)"}},
      {u"Audio File(*.wav;*.mp3)|*.wav;*.mp3||", {"Audio File(*.wav;*.mp3) (*.wav *.mp3)"}},
      {u"A|*.a|B|*.b||", {"A (*.a)", "B (*.b)"}},
      {u"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::TranslateFilter(c.filter), c.expected) << kit::ToQString(c.filter).toStdString();
}

class FileDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The responder holds this fixture, which is why TearDown takes it away again.
    kit::SetMessageBoxResponder([this](const kit::MessageBoxRequest& r) {
      questions.push_back(r.text);
      return replace;
    });
  }
  void TearDown() override {
    kit::SetFileDialogResponder(nullptr);
    kit::SetMessageBoxResponder(nullptr);
  }
  CString path(const char* name) const { return kit::FromQString(dir.filePath(name)); }
  QTemporaryDir dir;
  std::vector<CString> questions;
  // The answer to the replace question, read when it is asked, so a test can change it between
  // dialogs.
  int replace = IDYES;
};

TEST_F(FileDialogTest, TheDefaultExtensionIsAddedAndCancelAnswersCancel) {
  std::vector<kit::FileDialogRequest> requests;
  const CString typed = path("song");
  kit::SetFileDialogResponder([&](const kit::FileDialogRequest& r) {
    requests.push_back(r);
    // The typed path has no extension, so "song" has to come back as "song.zvp".
    return kit::FileDialogAnswer{IDOK, typed};
  });
  CFileDialog open(TRUE, u"zvp", nullptr, OFN_HIDEREADONLY, u"Zova project File(*.zvp)|*.zvp||");
  ASSERT_EQ(open.DoModal(), IDOK);
  EXPECT_EQ(open.GetPathName(), path("song.zvp"));
  EXPECT_EQ(open.GetFileExt(), u"zvp");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].open);
  EXPECT_EQ(requests[0].filters, QStringList{"Zova project File(*.zvp) (*.zvp)"});
  kit::SetFileDialogResponder([](const kit::FileDialogRequest&) { return kit::FileDialogAnswer{IDCANCEL, {}}; });
  CFileDialog cancelled(FALSE, u"wav", nullptr, OFN_OVERWRITEPROMPT, u"Wav File(*.wav)|*.wav");
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_TRUE(cancelled.GetPathName().IsEmpty());
}

TEST_F(FileDialogTest, SavingOverAnExistingFileAsksAndANoShowsTheDialogAgain) {
  // An empty file is enough, as the question depends on the name being taken.
  QFile existing(dir.filePath("take.wav"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  std::vector<CString> answers{path("take.wav"), path("other")};
  size_t asked = 0;
  kit::SetFileDialogResponder([&](const kit::FileDialogRequest&) {
    // The index stops at the last answer, so a dialog shown more often than expected repeats
    // "other" instead of reading past the end.
    return kit::FileDialogAnswer{IDOK, answers[std::min(asked++, answers.size() - 1)]};
  });
  replace = IDNO;
  CFileDialog save(FALSE, u"wav", nullptr, OFN_OVERWRITEPROMPT, u"Wav File(*.wav)|*.wav");
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetPathName(), path("other.wav"));
  // One question, although two names were given: "other" becomes other.wav, which doesn't exist.
  EXPECT_EQ(questions, std::vector<CString>{u"take.wav 已存在。\n要替换它吗？"});
  // Starting over gives take.wav again, and this time a yes accepts it in the first dialog.
  asked = 0;
  replace = IDYES;
  CFileDialog again(FALSE, u"wav", nullptr, OFN_OVERWRITEPROMPT, u"Wav File(*.wav)|*.wav");
  ASSERT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(again.GetPathName(), path("take.wav"));
}

}  // namespace
