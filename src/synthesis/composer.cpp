#include "composer.h"

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <climits>
#include <cstdio>

#include "ansi_text.h"
#include "song_parameter.h"
#include "window_messages.h"
#include "zova_doc.h"

namespace {

constexpr int kMaxComposedNotes = 3000;
constexpr int kComposedEndTick = 576000;
constexpr int kHighestKey = 127;

// Owns one reference.
class PyRef {
public:
  explicit PyRef(PyObject* object) : m_object(object) {}
  ~PyRef() { Py_XDECREF(m_object); }
  PyRef(const PyRef&) = delete;
  PyRef& operator=(const PyRef&) = delete;
  PyObject* get() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }

private:
  PyObject* m_object;
};

bool ReadInt(PyObject* item, Py_ssize_t i, int& out) {
  PyObject* value = PyList_GetItem(item, i);  // borrowed
  if (!value || !PyLong_Check(value)) return false;
  const long v = PyLong_AsLong(value);
  if (PyErr_Occurred() || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

int ReadResult(PyObject* result, ComposedNotes& out) {
  if (!result || !PyList_Check(result)) return COMPOSER_BAD_RESULT;
  const Py_ssize_t n = PyList_Size(result);
  ComposedNotes notes;
  for (Py_ssize_t i = 0; i < n; ++i) {
    PyObject* item = PyList_GetItem(result, i);  // borrowed
    int key = 0, start = 0, length = 0;
    if (!item || !PyList_Check(item) || PyList_Size(item) != 3 || !ReadInt(item, 0, key) || !ReadInt(item, 1, start) ||
        !ReadInt(item, 2, length)) {
      return COMPOSER_BAD_RESULT;
    }
    notes.keys.push_back(key);
    notes.starts.push_back(start);
    notes.lengths.push_back(length);
  }
  out = std::move(notes);
  return static_cast<int>(n);
}

// Reports what the script raised. A SystemExit is only reported: printing
// it the usual way would end the program.
void ReportPythonError() {
  if (!PyErr_Occurred()) return;
  if (PyErr_ExceptionMatches(PyExc_SystemExit)) {
    PyErr_Clear();
    std::printf("composer: main.py asked to exit\n");
    return;
  }
  PyErr_Print();
}

// The folder joins the module path once, so that the script can import
// its neighbours; the module itself is read from the folder's main.py and
// nowhere else, afresh on each run.
PyObject* LoadMain(const std::string& folder) {
  PyObject* path = PySys_GetObject("path");  // borrowed
  PyRef entry(PyUnicode_FromString(folder.c_str()));
  if (path && entry && PySequence_Contains(path, entry.get()) == 0) PyList_Append(path, entry.get());
  const std::string file = folder + "/main.py";
  PyRef util(PyImport_ImportModule("importlib.util"));
  if (!util) return nullptr;
  PyRef spec(PyObject_CallMethod(util.get(), "spec_from_file_location", "ss", "main", file.c_str()));
  if (!spec || spec.get() == Py_None) return nullptr;
  PyRef module(PyObject_CallMethod(util.get(), "module_from_spec", "O", spec.get()));
  PyRef loader(spec ? PyObject_GetAttrString(spec.get(), "loader") : nullptr);
  if (!module || !loader) return nullptr;
  // As an import would, so that the script's own classes can be found by name.
  PyDict_SetItemString(PyImport_GetModuleDict(), "main", module.get());
  PyRef done(PyObject_CallMethod(loader.get(), "exec_module", "O", module.get()));
  if (!done) return nullptr;
  Py_INCREF(module.get());
  return module.get();
}

}  // namespace

int RunComposer(ComposedNotes& out, std::u16string_view folder) {
  out = {};
  // No signal handlers: Ctrl+C keeps ending the program, not the script.
  Py_InitializeEx(0);
  if (!Py_IsInitialized()) {
    std::printf("初始化错误: Py_IsInitialized() failed\n");
    return COMPOSER_NO_INTERPRETER;
  }
  PyRef module(LoadMain(ToUtf8(folder)));
  if (!module) {
    ReportPythonError();
    std::printf("导入模块错误: error PyImport_ImportModule() == 0\n");
    return COMPOSER_NO_MODULE;
  }
  PyRef make(PyObject_GetAttrString(module.get(), "make"));
  PyRef args(Py_BuildValue("()"));
  PyRef result(make && PyCallable_Check(make.get()) ? PyObject_CallObject(make.get(), args.get()) : nullptr);
  const int n = ReadResult(result.get(), out);
  ReportPythonError();
  return n;
}

int ApplyComposedNotes(CZovaDoc* doc, SingSegment* segment, const ComposedNotes& notes) {
  if (!doc || !segment) return 0;
  // Frees the old notes and the undo history that could still reach them.
  doc->DiscardNotes(segment);
  segment->ResetVOLLine();
  segment->ResetPITLine();
  segment->ResetVIALine();
  segment->ResetVIFLine();
  int lastEnd = 0, added = 0;
  const int n = static_cast<int>(notes.starts.size());
  for (int i = 0; i < n && i < kMaxComposedNotes; ++i) {
    // A key outside 0-127 would make a file the program refuses to read.
    if (notes.lengths[i] <= 0 || notes.keys[i] < 0 || notes.keys[i] > kHighestKey) continue;
    const long long start = static_cast<long long>(notes.starts[i] * 30.0);
    const long long length = static_cast<long long>(notes.lengths[i] * 30.0);
    if (start < lastEnd || start + length >= kComposedEndTick) continue;
    auto* note = new Note;
    note->start = static_cast<int>(start);
    note->length = static_cast<int>(length);
    note->key = FlipKey(notes.keys[i]);
    note->owner = segment;
    doc->AddNote(note, segment, false);
    doc->NotifyNote(nullptr, segment, note, DOC_OP_ADDED);
    lastEnd = static_cast<int>(start + length);
    ++added;
  }
  return added;
}
