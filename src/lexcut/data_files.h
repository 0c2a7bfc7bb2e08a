#pragma once

#include <string>

namespace lexcut {

// cppjieba ends the whole process (its fatal log, or an assertion) on a data
// file it cannot open or parse. Each check reads the file the way cppjieba's
// loader will and answers false, with a message on standard error, where
// that loader would stop; only files that pass are handed to cppjieba.
bool CheckDictionary(const std::string& path);
bool CheckHmmModel(const std::string& path);
// `paths` is cppjieba's list of files separated by '|' or ';'; empty means none.
bool CheckUserDictionaries(const std::string& paths);
bool CheckIdfTable(const std::string& path);
bool CheckStopWords(const std::string& path);

}  // namespace lexcut
