#pragma once
// The batch operations on the saved change requests of the Comment Archive: the user picks
// some of a folder's requests and they are deleted (with their backups) or printed.
#include <cstddef>
#include <string>

#include "explorer/projects/Lib_SupportLocations.h"
#include "platform/win_types.h"

namespace Support {

// FileIO.ExistChgReq: lists the Comment Archive's requests (or those of a folder the user
// browses to), lets the user pick some over the owner window, then deletes them with their
// backup files (deleteForms) or prints each on the current printer.
void ExistChgReq(win::HWND owner, bool deleteForms);

// The folder browser opened on a folder of requests, its drive the folder's first
// driveLength characters, listing the "*.tpl" files.
Lib::DirBrowseRequest RequestsBrowser(const std::string& caption, const std::string& folder, std::size_t driveLength);

}  // namespace Support
