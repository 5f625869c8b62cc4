/*
 * Sends the selected items by e-mail and opens Word documents, and registers both kinds of command
 * in the command table. The mail command collects folder and attachments from the selection, lets
 * the user fill in the dialog and passes one MailMessage on for sending. The Word commands work
 * out a path first and then hand it to Lib::OpenInWord under a wait pointer.
 */
#include "explorer/mainwindow/MailCommands.h"

#include <vector>

#include "explorer/base/Lib.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/common/MailSetting.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/ProjectCommands.h"
#include "explorer/mainwindow/ToolsForms.h"
#include "explorer/printing/WrdQuill.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/support/MailAccount.h"
#include "explorer/support/SWChangeDialog.h"
#include "platform/cp1252.h"
#include "platform/vb_error.h"

using DebugTrace::TraceScope;

namespace MainWindow {

namespace {

// A node directly below "PDF Files" adds its text as a sub folder, so "Old" gives the PDF folder
// followed by "\Old". Project view 1 does not use the tree node and stays with the main folder.
std::string PdfFolder(const ExplorerState& state, const ProjRec& proj) {
    const std::string folder = Lib::QmPDFDir(proj);
    const TreeNode* node = state.tree.selected;
    const bool subFolder =
        state.iProjectView != 1 && node != nullptr && node->parent != nullptr && node->parent->text == "PDF Files";
    return subFolder ? folder + "\\" + node->text : folder;
}

}  // namespace

// The flags are tested in this order and the first one set decides the folder.
std::string MailAttachmentFolder(const ExplorerState& state) {
    const Selection selected = GetSelected(state);
    const ProjRec& proj = Projects::CurProj();
    if (selected.bPrn) return Lib::QmPrintDir(proj, false);
    if (selected.bPDF) return PdfFolder(state, proj);
    if (selected.bWQuill) {
        // Like the other folders, without the trailing "\" the Word folder may have.
        std::string folder = Lib::QmWQUILLDir(proj);
        if (!folder.empty() && folder.back() == '\\') folder.pop_back();
        return folder;
    }
    if (selected.bSelSec) return Lib::GetSectionsDir(proj, false);
    return "";
}

void mnuSectionsEmail_Click(const ExplorerState& state) {
    TraceScope trace(3, "frmMain:Sub mnuSectionsEmail_Click");
    try {
        if (!MailSetting::Enabled()) {
            ui::ShowMessage("E-mail is not enabled", "Disabled", win::MB_OK);
            return;
        }
        MainWindowForms::MailMessage message;
        // Folder and attachments are taken before the dialog opens, so the message holds what was
        // selected when the command started.
        message.folder = MailAttachmentFolder(state);
        std::string unused;
        // The same attachments list is passed for two of the outputs, so both end up in the one
        // message.
        GetSelections(state, &message.attachments, nullptr, &message.attachments, unused, false);
        auto form = MainWindowForms::NewMail();
        ui::ShowModal(*form);
        if (!form->isOk) return;
        // The sender comes from the stored settings; the other texts come from the dialog.
        message.sender = Print::MyTrim(Tools::ReadSetting(Support::kSenderEmail));
        message.recipient = form->whoto;
        message.subject = form->txtSub;
        message.message = form->txtMess;
        message.addresses = form->addrss;
        MainWindowForms::Send_Mail(message);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to send e-mail.");
        // The error has been reported by now, so it is cleared and not left for later code to
        // find.
        vb::Err().Clear();
    }
}

void mnuSectionsEditWord_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuSectionsEditWord_Click");
    const ExplorerList& list = CurrentList(state);
    // selectedItem is negative when nothing is selected, and this has to be ruled out before the
    // cast to an unsigned index.
    if (list.selectedItem < 0 || static_cast<std::size_t>(list.selectedItem) >= list.rows.size()) return;
    const ListRow& row = list.rows[static_cast<std::size_t>(list.selectedItem)];
    if (!IsWordDocumentTag(row.tag)) return;
    // The folder the list of Word files shows, the project's Word output folder.
    std::string folder = Lib::QmWQUILLDir(Projects::CurProj());
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    // The path is complete before SetToWQUILL selects another node, since row refers into a list
    // that this may refill.
    const std::string path = folder + row.text;
    SetToWQUILL(state, view);
    ui::SetPointer(ui::Pointer::Wait);
    Lib::OpenInWord(path);
    ui::SetPointer(ui::Pointer::Default);
}

void mnuWordQuillEditor_Click() {
    TraceScope trace(3, "frmMain:Sub mnuWordQuillEditor_Click");
    // Leaves before the template is set up when Word is not there or already runs.
    if (!Lib::TheWordState().bWordExists || WrdQuill::IsWordRunning()) return;
    ui::SetPointer(ui::Pointer::Wait);
    Lib::OpenInWord(WrdQuill::SetWordQuillTemplate());
    ui::SetPointer(ui::Pointer::Default);
}

// The lambdas drop the arguments a handler does not take; mnuSectionsEditWord_Click already has
// the form of a CommandHandler.
void AddMailCommands(CommandTable& table) {
    table.Add({"mnuSectionsEmail", "mnuSectionsRightEmail"},
              [](ExplorerState& state, MainWindowView&) { mnuSectionsEmail_Click(state); });
    table.Add({"mnuSectionsEditWord", "mnuSectionsRightEditAsWQuill"}, mnuSectionsEditWord_Click);
    table.Add({"mnuWordQuillEditor"}, [](ExplorerState&, MainWindowView&) { mnuWordQuillEditor_Click(); });
}

}  // namespace MainWindow
