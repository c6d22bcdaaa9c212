// The files the user edited last, newest first, as File lists them: a path opened or saved in
// an editor window goes to the top, once, and the list keeps eight. Paths are UTF-8.
#pragma once

#include <string>
#include <vector>

constexpr int RecentFileCount = 8;

// Whether two paths name the same file as Windows compares names: letters in either case,
// '/' and '\' alike.
bool SamePath(const std::string& a, const std::string& b);

// `path` at the top of `list`, any earlier entry of the same file dropped, the list cut to
// RecentFileCount. An empty path changes nothing.
void AddRecentFile(std::vector<std::string>* list, const std::string& path);

// The menu's text for entry `index` (from 0): "&1 " and the path, each '&' of it doubled so
// that it shows as itself and not as a mnemonic.
std::string RecentFileLabel(int index, const std::string& path);
