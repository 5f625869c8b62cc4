#pragma once
// The exports of libQmHtmHlp.so, the help library both programs open context help through.
#include <cstdint>

#include "libs/abi/qmapi.h"

// Opens help for the target: a WinHelp file (".hlp"), an HTML Help file (".chm"), a local
// web help page (".htm") or a help server address, each optionally followed by ">" and a
// window name. `command` is the HTML Help command (0 topic, 1 contents, 2 index, 3 search,
// 15 the context `data`); `browser` nonzero asks for the library's own help window. 1 when
// the request was handed to an engine or route, 0 when it was held back (no connection, no
// help server, a local page that is not there). With `browser` 0 it also starts closing
// the redirector window.
QM_EXPORT int32_t QMAPI QmCallRoboHelp(uint32_t hWnd, const char* helpFile, uint32_t command, uint32_t data,
                                       int32_t browser);

// Calls the HTML Help engine with the four values and returns its window handle (0 here).
QM_EXPORT int32_t QMAPI QmCallHtmHlp(uint32_t hWnd, const char* helpFile, uint32_t command, uint32_t data);

// Starts a thread that closes the redirector window of the help file, trying every 500 ms
// `nTries` times (1 to 20, else 10); always 0 at once.
QM_EXPORT int32_t QMAPI CloseRoboRedirector(const char* pszFile, int32_t nTries);
