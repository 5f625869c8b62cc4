#pragma once
// Closing the redirector window that a help call leaves open: a thread of its own looks
// every 500 ms for a top-level window of this process whose caption holds the path of the
// "whcsh_home.htm" page in the help file's folder and posts it WM_CLOSE.
#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace qmhelp {

// The text captions are searched for: the first 309 characters of the help file; with a
// "\" in it, what follows the last "\" becomes "whcsh_home.htm" and the whole is
// lower-cased; without one it stays as it is.
std::string RedirectorSearchText(std::string_view helpFile);

// The tries of a request: 1 to 20 as asked, any other number 10.
int RedirectorTries(int requested);

// Starts the thread that looks for the help file's redirector window and closes it; nothing
// for an empty help file.
void StartRedirectorClosing(std::string_view helpFile, int requestedTries);

// The first top-level window of this process whose caption (its first 360 characters,
// lower-cased) holds the text; 0 when none does.
win::HWND FindWindowByTitle(std::string_view searchText);

}  // namespace qmhelp
