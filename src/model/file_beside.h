// Files written beside their target and renamed over it once complete,
// named "<target>.~<pid>-<n>". A write cut short (the program killed, the
// machine down) leaves its file behind; the next write to the same target
// takes away what no running process is still writing. The engine's WAV
// writer names its files the same way.
#pragma once

#include <cstdio>
#include <filesystem>

// A new file beside the target, so that the rename stays on one file
// system; null when none can be made.
std::FILE* CreateFileBeside(const std::filesystem::path& target, std::filesystem::path& created);

// Removes the files beside the target (after links) of the pattern above
// whose process no longer runs: only plain files of this user.
void RemoveLeftoversBeside(const std::filesystem::path& target);
