#pragma once
// Puts the folder browser frmDirBrowse behind the support-file locations' choice of a new
// place (Lib::SetDirBrowser). The program calls it once its QApplication exists.
namespace ProjectsForms {

void InstallDirBrowser();

}  // namespace ProjectsForms
