// A file written into its own temporary folder under a Chinese name, so that
// a reader is also tested through OpenFile's path conversion; the folder goes
// with the object.
#pragma once

#include "ansi_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

class TempFile {
public:
  TempFile(std::string_view folder, std::string_view name, const void* bytes, std::size_t size)
      : folder_(std::filesystem::path(::testing::TempDir()) / folder) {
    std::filesystem::create_directories(folder_);
    path_ = FromUtf8((folder_ / name).string());
    if (std::FILE* file = OpenFile(path_, "wb")) {
      written_ = std::fwrite(bytes, 1, size, file) == size;
      written_ = std::fclose(file) == 0 && written_;
    }
  }
  ~TempFile() { std::filesystem::remove_all(folder_); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool written() const { return written_; }
  const std::u16string& path() const { return path_; }

private:
  std::filesystem::path folder_;
  std::u16string path_;
  bool written_ = false;
};
