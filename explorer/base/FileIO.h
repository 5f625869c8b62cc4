#pragma once
// The file services of the FileIO module that the common helpers use: whole folder paths
// and a file's whole content read and written as one text.
#include <string>

namespace FileIO {

// Creates every missing level of the folder path (Lib::MakePath); true when it exists.
bool MkAllDirs(const std::string& path);

// The file's content as one text; with trim, carriage returns and line feeds dropped.
// Empty when the file cannot be read.
std::string GetFileBuf(const std::string& path, bool trim);

// Writes the text over the file from its first byte on, creating it when missing; an older,
// longer content keeps its tail unless deleteFirst. False, after the standard error report,
// when the file cannot be written.
bool PutFileBuf(const std::string& path, const std::string& text, bool deleteFirst);

// Makes the platform's last error of a failed file write the pending VB error, as VB's
// file statements raise it: 76 path not found, 70 permission denied, 61 disk full, else 75.
void PendWriteError();

// The standard error report of a failed write of the file, from the platform's last error.
void ReportWriteError(const std::string& path);

}  // namespace FileIO
