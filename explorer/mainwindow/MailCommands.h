#pragma once
// E-mail of the selected sections or files: one message with them attached, through the
// mail dialog and the mail service; and Word documents opened in the desktop's program for
// them, which stands where Word stood.
#include <string>

#include "explorer/mainwindow/MainExplorer.h"

namespace MainWindow {

// The folder the selected items are attached from: the print folder for print files, the
// PDF folder (or the selected PDF sub folder) for PDF files, the Word folder for Word
// files, the sections folder for sections; empty when nothing is selected.
std::string MailAttachmentFolder(const ExplorerState& state);

// E-mail: "Disabled" while mail is switched off; otherwise the mail dialog, and after its
// Send the message with the selected items attached.
void mnuSectionsEmail_Click(const ExplorerState& state);

// Edit as Word Document: the list's selected Word document, from the project's Word folder,
// opened in the desktop's program for Word documents; the "Word Files" node selected first.
// Nothing for no selected item or one that is not a Word document.
void mnuSectionsEditWord_Click(ExplorerState& state, MainWindowView& view);

// "Microsoft Word...": while no such program runs, the Word publishing template opened in it.
void mnuWordQuillEditor_Click();

}  // namespace MainWindow
