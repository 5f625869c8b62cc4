/*
 * Shows a section's table of contents as a tree. Form_Load builds the path from the folder and
 * section fields, which have to be set before it runs, reads the nodes with ReadSectionOutline and
 * adds an item for each, finding parents through the key stored in the item's data. It does not
 * clear the tree, so a second call on the same form would add to the items already there.
 */
#include "explorer/sections/forms/frmOutline.h"

#include <vector>

#include "explorer/base/Lib.h"
#include "explorer/base/Screen.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/sections/SectionOutline.h"
#include "platform/file_io.h"
#include "platform/qt/qt_text.h"
#include "platform/vb_error.h"

using DebugTrace::TraceScope;

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr std::size_t kTitleShown = 64;

}  // namespace

frmOutline::frmOutline()
    : lblSecNum(new QLabel(QStringLiteral("Section Title"), this)),
      tvOutline(new QTreeWidget(this)),
      btnExpand(new QPushButton(QStringLiteral("&Expand All"), this)),
      btnClose(new QPushButton(QStringLiteral("Close"), this)) {
    Twips::FixedDialog(this, QStringLiteral("Table of Contents: Source SectionNumber"), 6000, 6000);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    tvOutline->setHeaderHidden(true);
    Twips::Place(lblSecNum, 120, 120, 5760, 255);
    Twips::Place(tvOutline, 120, 420, 5760, 4860);
    Twips::Place(btnExpand, 3120, 5400, 1320, 375);
    Twips::Place(btnClose, 4560, 5400, 1320, 375);
    btnClose->setDefault(true);
    connect(btnExpand, &QPushButton::clicked, this, [this] { btnExpand_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });
    FormNames::Name(
        *this, "frmOutline",
        {{lblSecNum, "lblSecNum"}, {tvOutline, "tvOutline"}, {btnExpand, "btnExpand"}, {btnClose, "btnClose"}});
}

std::string frmOutline::FormTitle() const { return ui::fromQt(windowTitle()); }

// Walks the whole tree for each lookup and answers the first item with the key, or null; the
// reader gives each node of a file its own key.
QTreeWidgetItem* frmOutline::Node(const std::string& key) const {
    for (QTreeWidgetItemIterator it(tvOutline); *it != nullptr; ++it)
        if ((*it)->data(0, kKeyRole).toString() == ui::toQt(key)) return *it;
    return nullptr;
}

void frmOutline::Form_Load() {
    TraceScope trace(2, "frmOutline:Sub Form_Load()");
    const std::string path = sFolder + "\\" + sSection + ".sec";
    // ReadSectionOutline answers false both for a file it cannot open and for a subpart without a
    // part. Testing the file first lets the two be reported as different errors.
    if (!win::ReadFileBytes(path)) {
        vb::Err().SetFrom(vb::Error(53));
        Lib::MyErr(" while attempting to build a section outline for " + path);
        return;
    }
    Screen::SetMousePointer(Screen::vbHourglass);
    setWindowTitle(ui::toQt("Table of Contents: " + sSource + " " + sSection));
    lblSecNum->setText(ui::toQt(sTitle.substr(0, kTitleShown)));
    std::vector<FileIO::OutlineNode> nodes;
    const bool whole = FileIO::ReadSectionOutline(path, nodes);
    for (const FileIO::OutlineNode& node : nodes) {
        // The reader lists a parent before its children, so the parent's item is already in the
        // tree: "Part 1" is there when "Subpart 1" looks for it.
        QTreeWidgetItem* parent = node.parent.empty() ? nullptr : Node(node.parent);
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvOutline);
        item->setText(0, ui::toQt(node.text));
        item->setData(0, kKeyRole, ui::toQt(node.key));
    }
    Screen::SetMousePointer(Screen::vbDefault);
    // The nodes found before the stray subpart are already in the tree and stay visible behind the
    // error.
    if (!whole) {
        vb::Err().SetFrom(vb::Error(35601));
        Lib::MyErr("while attempting to read outline from Section " + path);
    }
}

void frmOutline::btnExpand_Click() {
    TraceScope trace(3, "frmOutline:Sub btnExpand_Click()");
    for (QTreeWidgetItemIterator it(tvOutline); *it != nullptr; ++it)
        if ((*it)->childCount() > 0) (*it)->setExpanded(true);
    // Expanding pushes rows down, so the selected item is brought back into view.
    if (QTreeWidgetItem* selected = tvOutline->currentItem()) tvOutline->scrollToItem(selected);
}

void frmOutline::btnClose_Click() {
    TraceScope trace(3, "frmOutline:Sub btnClose_Click()");
    done(QDialog::Accepted);
}
