// Where a help file's screen index is kept when it cannot be kept beside the
// file: the user's cache directory ($XDG_CACHE_HOME/tavrino/, else
// ~/.cache/tavrino/), under a name made from the help file's absolute path.
#pragma once

enum class CacheUse { Read, Write };

// The cached index's path for a help file, in `out`; false, with `out` empty,
// when there is no usable cache: neither variable names an absolute directory,
// the path does not fit, or the tavrino directory is not a directory of the
// user's own (a file, a symbolic link, which is never followed, one owned by
// another user, or one its group or others may write into). For Write
// the directories are made first, the last one with mode 0700.
bool Cache_IndexPath(const char* helpPath, char* out, int size, CacheUse use);
// The file name the cache gives a help file's absolute path: every '/' and '%'
// written as %2F and %25, ".cks" added; a name too long for a directory entry
// keeps its start and ends in a hash of the whole path. Other files kept per
// help file are named alike with their own extension.
bool Cache_FileName(const char* absolutePath, char* out, int size, const char* extension = ".cks");
