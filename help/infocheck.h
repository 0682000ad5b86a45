// The checks of an info manual: what would break a reader of it.
#pragma once

#include "base/diag.h"
#include "help/info.h"

// Adds the manual's problems: a menu entry or cross-reference that names no
// node of it (a reference into another manual is not followed), a node that
// nothing reaches, a tag table that disagrees with the nodes, a part of a
// split manual that cannot be read. Lines count through the parts of a split
// manual one after the other.
void InfoCheck_Manual(const InfoManual& manual, DiagList* diag);
// Reads the manual and checks it; false when it cannot be read.
bool InfoCheck_File(const char* path, DiagList* diag);
