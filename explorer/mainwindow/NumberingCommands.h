#pragma once
// The batch commands that rewrite sections of the current project in place: saving them
// again in the XML or SGML form through the editor, converting them to automatic
// numbering and renumbering them through the print-preparation library.
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/mainwindow/MainExplorer.h"

namespace MainWindow {

// Help ids of Save to XML/SGML for every section of the list and for the selected ones.
constexpr std::int32_t kSaveAllHelpId = 1680;
constexpr std::int32_t kSaveSelectedHelpId = 4740;

// Save to XML/SGML: every (all) or the selected section of the current list saved by the
// editor in its batch mode in the form chosen, the editor's three format keys set for the
// run and put back as they were afterwards; one box tells which sections were written.
void SaveAll(ExplorerState& state, MainWindowView& view, bool all, std::int32_t helpId);

// The box text of Save to XML/SGML after updated sections and the failed ones (in list
// order): "Two Sections updated, but the following Section could not be updated: ...".
std::string SaveAllMessage(std::int32_t updated, const std::vector<std::string>& failed);

// Convert to Automatic Numbering of every section of the current list.
void ConvertToAutoNumbering(ExplorerState& state, MainWindowView& view);

// Renumber: the selected sections, or every section of the list, or after the question on
// the processed files every section of the project.
void mnuSectionsRenumber_Click(ExplorerState& state, MainWindowView& view);

}  // namespace MainWindow
