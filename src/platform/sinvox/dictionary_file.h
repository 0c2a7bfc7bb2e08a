// The tables of a dictionary folder are read once per file and kept for
// the life of the library, whichever engine asked first.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace sinvox {

// The table `name` of `folder`, read by `read` (a callable taking the path
// and giving a std::unique_ptr<Table>, null on failure) the first time it
// is asked for; null while it cannot be read.
template <class Table, class Read>
const Table* LoadDictionaryFile(const std::string& folder, const char* name, Read read) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<Table>> tables;
  std::lock_guard guard(lock);
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  auto found = tables.find(path);
  if (found != tables.end()) return found->second.get();
  std::unique_ptr<Table> table = read(path);
  if (!table) return nullptr;
  return tables.emplace(path, std::move(table)).first->second.get();
}

}  // namespace sinvox
