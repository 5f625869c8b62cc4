#pragma once
// The explorer's shell file operations: deleting, copying and moving files through the
// shell's file operation, with its wildcards, name lists and recycle bin. A path list
// (FileOpList) is one or more paths, each followed by a NUL, the whole ended by one more.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace Tools {

// Hands the filled operation record to the shell; its result code, 0 for success.
int SHFileOP(win::SHFILEOPSTRUCT& op);

// Deletes the paths (one path, or a FileOpList); flags 0 take 0x54 (silent, no
// confirmation, to the recycle bin), an empty title "Deleting Files...".
int DeleteFiles(const std::string& paths, std::int32_t flags, const std::string& title);

// Copies (operation 2) or moves (1) the source paths to the destination (a folder, or
// with FOF_MULTIDESTFILES a FileOpList of targets); the same defaults.
int XFerFiles(const std::string& source, const std::string& destination, std::int32_t operation, std::int32_t flags,
              const std::string& title);

// Deletes folder + name + suffix for each name, in upper case; true when the shell
// reported success, false for no names.
bool DeleteFileCollection(std::string folder, const std::vector<std::string>& names, const std::string& suffix,
                          std::int32_t flags);

// Copies or moves source folder + name + source suffix for each source name to the
// destination folder, or, when destNames holds as many names, to destination folder + name
// + destination suffix (FOF_MULTIDESTFILES is then added to flags). With clearReadOnly the
// copied files lose their read-only attribute. True when the shell reported success.
bool XFerFileCollection(std::string sourceFolder, std::string destFolder, const std::vector<std::string>& sourceNames,
                        const std::vector<std::string>* destNames, const std::string& sourceSuffix,
                        const std::string& destSuffix, std::int32_t operation, std::int32_t& flags, bool clearReadOnly);

}  // namespace Tools
