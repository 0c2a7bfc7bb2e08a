// What the importers of outside files (MIDI, .nn) share. They parse from
// memory, so that no length inside a file can make them read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The highest tempo an importer reports: the program keeps a tempo as
// BPM x 100 in an int32, which a higher value would overflow.
inline constexpr float kMaxImportBpm = 20000000.0f;

// Reads the file at the path into bytes. False when it does not open, is
// not a regular file (a FIFO, a device, a folder), cannot be read in full,
// or is larger than maxBytes.
bool ReadFileBytes(std::u16string_view path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);
