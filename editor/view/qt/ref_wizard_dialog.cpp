/*
 * Lets the user walk from groups of files to reference lists, their organizations and identifiers,
 * and turns the final choice into markup. Selecting a tree node runs OnSelect, which fills the
 * right-hand list with that node's contents; activating a row moves the tree selection down a
 * level or, for an identifier, accepts. Items carry their kind, an index or a record address in
 * data roles, which connects rows, tree nodes and the wizard's data. accept writes the caller's
 * markup and flags, and closes only once there is markup or empty tags are wanted.
 */
#include "editor/view/qt/ref_wizard_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/core/ref_list_cache.h"
#include "platform/qt/qt_text.h"

namespace editor::view {

namespace {

// kIndexRole holds a group number on a group node, but a position in the wizard's Items() on list
// nodes and file rows.
enum Role { kKindRole = Qt::UserRole, kIndexRole, kRecordRole };
enum Kind { kGroup = 0, kList = 1, kOrganization = 2, kIdentifier = 3, kFile = 4 };
constexpr int kDesignedWidth = 560;
constexpr int kDesignedHeight = 380;

// The nine pictures: a closed and an open folder, a list and the checking list (each plain
// and selected), an organization (plain and selected) and an identifier.
QIcon Picture(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // Odd numbers are the selected variants and half the number picks the shape: image 3 is shape
    // 1, a list, on the selected background.
    const bool selected = image % 2 == 1 && image < 8;
    switch (image / 2) {
        case 0:
            p.setBrush(QColor(selected ? 0xF0E080 : 0xD8B040));
            p.drawRect(1, 4, 13, 9);
            p.drawRect(1, 2, 5, 2);
            break;
        case 1:
        case 2:
            p.setBrush(selected ? QColor(0xC8D8F8) : QColor(Qt::white));
            p.drawRect(3, 1, 10, 13);
            for (int y = 4; y < 12; y += 3) p.drawLine(5, y, 11, y);
            // Shape 2, images 4 and 5, is the same sheet with a green tick drawn over it.
            if (image / 2 == 2) {
                p.setPen(QPen(QColor(0x008000), 2));
                p.drawLine(6, 10, 8, 13);
                p.drawLine(8, 13, 14, 6);
            }
            break;
        case 3:
            p.setBrush(QColor(selected ? 0x6090F0 : 0x2050B0));
            p.drawEllipse(2, 2, 11, 11);
            break;
        default:
            p.setBrush(QColor(0xF0F0F0));
            p.drawRect(4, 2, 8, 11);
            p.drawLine(6, 6, 10, 6);
            p.drawLine(6, 9, 10, 9);
            break;
    }
    return QIcon(pixmap);
}

// Passing `list` to the constructor adds the row as well as making it. The list sorts itself, so a
// row's position says nothing about its source; callers attach an index or record.
QTreeWidgetItem* Row(QTreeWidget* list, const std::string& first, const std::string& second, int kind, int image) {
    auto* row = new QTreeWidgetItem(list, QStringList{ui::toQt(first), ui::toQt(second)});
    row->setData(0, kKindRole, kind);
    row->setIcon(0, Picture(image));
    return row;
}

// No item gives -1, which matches no Kind, so callers can switch on the result without a null
// test.
int KindOf(const QTreeWidgetItem* item) { return item != nullptr ? item->data(0, kKindRole).toInt() : -1; }

// Reads back the address SetRecord stored. T must be the type that was stored, as nothing checks
// it, and the item must not be null.
template <class T>
const T* RecordOf(const QTreeWidgetItem* item) {
    return reinterpret_cast<const T*>(item->data(0, kRecordRole).value<quintptr>());
}

// Stores the address alone, neither copying nor owning the record. Records must therefore stay in
// place as long as any item refers to them.
template <class T>
void SetRecord(QTreeWidgetItem* item, const T* record) {
    item->setData(0, kRecordRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
}

}  // namespace

CTRef::CTRef(RefWizard& wizard, std::string& markup, int& flags, QWidget* parent, std::function<void(int)> help)
    : QDialog(parent), wizard_(wizard), markup_(markup), flags_(flags) {
    // Declared first so that it lasts through the whole constructor, including the filling and
    // initial selection, which may load a list.
    ui::BusyCursor busy;
    setObjectName(QStringLiteral("CTRef"));
    setWindowTitle(ui::toQt(wizard.Caption()));
    resize(kDesignedWidth, kDesignedHeight);
    auto* layout = new QVBoxLayout(this);
    auto* panes = new QSplitter(Qt::Horizontal, this);
    panes->setObjectName(QStringLiteral("panes"));
    tree_ = new QTreeWidget(panes);
    tree_->setObjectName(QStringLiteral("tree"));
    tree_->setHeaderHidden(true);
    list_ = new QTreeWidget(panes);
    list_->setObjectName(QStringLiteral("list"));
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setSortingEnabled(true);
    list_->sortByColumn(0, Qt::AscendingOrder);
    list_->setHeaderLabels({QStringLiteral("Source"), QStringLiteral("Title")});
    panes->setStretchFactor(0, 1);
    panes->setStretchFactor(1, 2);
    // Starts at 168 and 336 pixels for the designed width of 560; the splitter adjusts these to
    // the room it has.
    panes->setSizes({kDesignedWidth * 30 / 100, kDesignedWidth * 60 / 100});
    layout->addWidget(panes, 1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("c4010"));
    layout->addWidget(status_);
    auto* row = new QHBoxLayout;
    dontShow_ = new QCheckBox(QStringLiteral("Don't Show This Wizard Again"), this);
    dontShow_->setObjectName(QStringLiteral("c4012"));
    emptyTags_ = new QCheckBox(QStringLiteral("Use Empty Tags"), this);
    emptyTags_->setObjectName(QStringLiteral("c4013"));
    row->addWidget(dontShow_);
    row->addWidget(emptyTags_);
    row->addStretch();
    for (auto [id, text] : {std::pair{1, "OK"}, std::pair{2, "Cancel"}, std::pair{9, "Help"}}) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QStringLiteral("c%1").arg(id));
        row->addWidget(button);
        if (id == 1) {
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, &CTRef::accept);
        } else if (id == 2) {
            connect(button, &QPushButton::clicked, this, &CTRef::reject);
        } else {
            connect(button, &QPushButton::clicked, this, [help] {
                if (help) help(RefWizard::kHelpContext);
            });
        }
    }
    layout->addLayout(row);
    // Any click on this box, on or off, ticks Use Empty Tags, with which OK needs no selection.
    connect(dontShow_, &QCheckBox::clicked, emptyTags_, [this] { emptyTags_->setChecked(true); });
    // Connected before the tree is filled and the initial item selected, because that selection
    // relies on OnSelect to show its contents.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { OnSelect(item); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OnRowActivated(item); });
    ApplyPlacement();
    FillTree();
    SelectInitialItem();
}

// Groups are made first, since each item is hung under groups_[item.group], which must be 0 to 2.
void CTRef::FillTree() {
    for (int g = 0; g < 3; ++g) {
        groups_[g] = new QTreeWidgetItem(tree_, QStringList{QString::fromLatin1(RefWizard::kGroupLabels[g])});
        groups_[g]->setData(0, kKindRole, kGroup);
        groups_[g]->setData(0, kIndexRole, g);
        groups_[g]->setIcon(0, Picture(RefWizard::kImageGroup));
    }
    const auto& items = wizard_.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* item = new QTreeWidgetItem(groups_[items[i].group], QStringList{ui::toQt(items[i].label)});
        item->setData(0, kKindRole, kList);
        item->setData(0, kIndexRole, static_cast<int>(i));
        item->setIcon(0, Picture(items[i].image));
        // Shows the expand mark even with no children, as the organizations of a list that is not
        // yet at hand are unknown.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        // Only lists already at hand are filled here, so opening the window does not load every
        // file; the others wait until they are selected.
        if (QmRef* list = wizard_.ListAtHand(static_cast<int>(i))) AddOrganizations(item, *list);
    }
}

void CTRef::AddOrganizations(QTreeWidgetItem* item, const QmRef& list) {
    // Makes repeated calls harmless: a list filled by FillTree is not filled again when it is
    // selected.
    if (item->childCount() > 0) return;
    for (const ORGRECORD& org : list.Organizations()) {
        auto* child = new QTreeWidgetItem(QStringList{ui::toQt(org.name)});
        child->setData(0, kKindRole, kOrganization);
        child->setIcon(0, Picture(RefWizard::kImageOrganization));
        SetRecord(child, &org);
        item->addChild(child);
    }
    // Children end up in name order, not record order, so they are matched by record address
    // rather than by position.
    item->sortChildren(0, Qt::AscendingOrder);
    // The contents are now known, so a list without organizations loses its expand mark.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void CTRef::SelectInitialItem() {
    const int initial = wizard_.InitialItem();
    QTreeWidgetItem* taken = nullptr;
    for (QTreeWidgetItem* group : groups_) {
        // A negative initial index skips the search and leaves `taken` null; the groups below are
        // still expanded.
        for (int i = 0; initial >= 0 && i < group->childCount() && taken == nullptr; ++i)
            if (group->child(i)->data(0, kIndexRole).toInt() == initial) taken = group->child(i);
    }
    if (taken != nullptr) taken->parent()->setExpanded(true);
    groups_[RefWizard::kMasters]->setExpanded(true);
    if (wizard_.OpenOtherFiles()) groups_[RefWizard::kOtherFiles]->setExpanded(true);
    if (taken == nullptr) return;
    // This runs OnSelect at once, which loads the list if necessary and adds its organizations.
    // The search for the organization below depends on those children being there.
    tree_->setCurrentItem(taken);
    const std::string& org = wizard_.ReferenceOrganization();
    const bool wantsOrg = wizard_.Mode() == RefWizard::kIdentifier || wizard_.Mode() == RefWizard::kTitle;
    if (!wantsOrg || org.empty()) return;
    for (int i = 0; i < taken->childCount(); ++i) {
        if (taken->child(i)->text(0) != ui::toQt(org)) continue;
        taken->setExpanded(true);
        tree_->setCurrentItem(taken->child(i));
        return;
    }
}

void CTRef::SetStatus(const std::string& text) {
    status_->setText(ui::toQt(text));
    // Lets the label repaint before a slow load starts. User input is held back, so no click can
    // change the selection in the middle of it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CTRef::OnSelect(QTreeWidgetItem* item) {
    list_->clear();
    // Undoes the extended selection that ShowIdentifiers may have set for the previous node.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    switch (KindOf(item)) {
        case kGroup:
            ShowFiles(item);
            break;
        case kList:
            ShowOrganizations(item);
            break;
        case kOrganization:
            ShowIdentifiers(item);
            break;
        default:
            break;
    }
}

void CTRef::ShowFiles(QTreeWidgetItem* group) {
    list_->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Path")});
    for (int i = 0; i < group->childCount(); ++i) {
        const RefWizard::Item& item =
            wizard_.Items()[static_cast<std::size_t>(group->child(i)->data(0, kIndexRole).toInt())];
        // Masters show only their folder: "C:\refs\a.dat" becomes "C:\refs". Without a backslash
        // rfind gives npos and the whole path is kept.
        const std::string path =
            item.group == RefWizard::kMasters ? item.path.substr(0, item.path.rfind('\\')) : item.path;
        QTreeWidgetItem* row = Row(list_, item.label, path, kFile, item.image);
        // Copies the tree node's index, by which OnRowActivated finds the node again after the
        // rows are sorted.
        row->setData(0, kIndexRole, group->child(i)->data(0, kIndexRole));
    }
    SetStatus(RefWizard::FilesStatus(group->childCount()));
}

void CTRef::ShowOrganizations(QTreeWidgetItem* item) {
    const int index = item->data(0, kIndexRole).toInt();
    const RefWizard::Item& entry = wizard_.Items()[static_cast<std::size_t>(index)];
    std::string status;
    QmRef* list = wizard_.ListAtHand(index);
    // The loading message appears only when the list is not at hand. If ListOf then returns null,
    // its status text is shown and both panes stay without organizations.
    if (list == nullptr) {
        SetStatus(RefWizard::LoadingStatus(entry.path));
        list = wizard_.ListOf(index, status);
    }
    if (list == nullptr) {
        SetStatus(status);
        return;
    }
    AddOrganizations(item, *list);
    list_->setHeaderLabels({QStringLiteral("Acronym"), QStringLiteral("Organization")});
    // Rows and tree children hold addresses of the same records, which is what lets OnRowActivated
    // pair them.
    for (const ORGRECORD& org : list->Organizations())
        SetRecord(Row(list_, org.abbreviation, org.name, kOrganization, RefWizard::kImageOrganization), &org);
    SetStatus(RefWizard::OrganizationsStatus(static_cast<int>(list->Organizations().size()), list));
}

void CTRef::ShowIdentifiers(QTreeWidgetItem* item) {
    const ORGRECORD* org = RecordOf<ORGRECORD>(item);
    list_->setHeaderLabels({QStringLiteral("Identifier"), QStringLiteral("Title")});
    // With several rows selected, accept passes all their keys to BuildMarkup.
    if (wizard_.MultipleIdentifiers()) list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const KEYRECORD& key : org->keys)
        SetRecord(Row(list_, key.key, key.title, kIdentifier, RefWizard::kImageIdentifier), &key);
    SetStatus(RefWizard::IdentifiersStatus(static_cast<int>(org->keys.size()), *org));
}

// Going down a level means making the matching tree child current, which runs OnSelect and refills
// the list.
void CTRef::OnRowActivated(QTreeWidgetItem* row) {
    QTreeWidgetItem* current = tree_->currentItem();
    switch (KindOf(row)) {
        case kIdentifier:
            accept();
            break;
        case kOrganization:
            for (int i = 0; current != nullptr && i < current->childCount(); ++i) {
                if (RecordOf<ORGRECORD>(current->child(i)) != RecordOf<ORGRECORD>(row)) continue;
                current->setExpanded(true);
                // Changing the current node clears list_ and so deletes `row`; the return right
                // after keeps the loop from reading it again.
                tree_->setCurrentItem(current->child(i));
                return;
            }
            break;
        case kFile:
            for (int i = 0; current != nullptr && i < current->childCount(); ++i) {
                if (current->child(i)->data(0, kIndexRole) != row->data(0, kIndexRole)) continue;
                current->setExpanded(true);
                tree_->setCurrentItem(current->child(i));
                return;
            }
            break;
        default:
            break;
    }
}

void CTRef::accept() {
    // Flags are written before any choice is examined, so they are set even if the window stays
    // open.
    flags_ = (dontShow_->isChecked() ? RefWizard::kFlagDontShow : 0) |
             (emptyTags_->isChecked() ? RefWizard::kFlagEmptyTags : 0);
    // From here on, empty markup means that no usable choice was found.
    markup_.clear();
    bool navigated = false;
    if (!emptyTags_->isChecked()) {
        QTreeWidgetItem* node = tree_->currentItem();
        std::vector<QTreeWidgetItem*> rows;
        // Goes through the rows from top to bottom, so several identifiers reach BuildMarkup in
        // displayed order, whatever order they were clicked in.
        for (int i = 0; i < list_->topLevelItemCount(); ++i)
            if (list_->topLevelItem(i)->isSelected()) rows.push_back(list_->topLevelItem(i));
        QTreeWidgetItem* first = rows.empty() ? nullptr : rows.front();
        const int mode = wizard_.Mode();
        // OK on a file row only opens it in the tree; returning here also skips the no-selection
        // message.
        if (KindOf(first) == kFile && KindOf(node) == kGroup) {
            OnRowActivated(first);
            return;
        }
        if (KindOf(first) == kIdentifier && KindOf(node) == kOrganization) {
            std::vector<const KEYRECORD*> keys;
            for (QTreeWidgetItem* r : rows) keys.push_back(RecordOf<KEYRECORD>(r));
            markup_ = wizard_.BuildMarkup(RecordOf<ORGRECORD>(node), keys);
        } else if (KindOf(first) == kOrganization && KindOf(node) == kList) {
            // These modes need an identifier, so OK on an organization goes down to its
            // identifiers. `first` is deleted by that step and must not be used afterwards.
            if (mode == RefWizard::kIdentifier || mode == RefWizard::kTitle) {
                OnRowActivated(first);
                navigated = true;
            } else {
                // Other modes are satisfied by the organization itself, hence the empty key list.
                markup_ = wizard_.BuildMarkup(RecordOf<ORGRECORD>(first), {});
            }
        } else if (first == nullptr && KindOf(node) == kOrganization &&
                   (mode == RefWizard::kReference || mode == RefWizard::kOrganization)) {
            // With no row selected, the organization current in the tree is itself the choice in
            // these two modes.
            markup_ = wizard_.BuildMarkup(RecordOf<ORGRECORD>(node), {});
        }
    }
    if (!markup_.empty() || emptyTags_->isChecked()) {
        const QRect g = geometry();
        // QRect's right() is left + width - 1, so a window at 100 that is 560 wide gives 659;
        // adding 1 stores the exclusive edge 660, as a RECT has it.
        RefWizard::StorePlacement({g.left(), g.top(), g.right() + 1, g.bottom() + 1});
        QDialog::accept();
        return;
    }
    // Reached with the window still open. Having moved down a level counts as progress and gets no
    // message.
    if (!navigated) wizard_.ShowNoSelection();
}

void CTRef::reject() {
    // Drops the markup so that the caller gets none after Cancel; flags_ is left as it stands, and
    // the placement is not stored.
    markup_.clear();
    QDialog::reject();
}

// The stored rectangle, when it applies, brought onto the screen as the frame's placement is.
void CTRef::ApplyPlacement() {
    const std::optional<win::RECT> stored = RefWizard::StoredPlacement(kDesignedWidth);
    if (!stored) return;
    QRect wanted(stored->left, stored->top, stored->right - stored->left, stored->bottom - stored->top);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Must come before the clamps: a window wider than the screen would make the upper bound
        // smaller than the lower, which std::clamp does not allow.
        wanted.setSize(wanted.size().boundedTo(area.size()));
        // On an area from 0 to 1919 with a width of 560 the largest left is 1920 - 560 = 1360, so
        // a stored 1800 moves to 1360.
        wanted.moveLeft(std::clamp(wanted.left(), area.left(), area.right() + 1 - wanted.width()));
        wanted.moveTop(std::clamp(wanted.top(), area.top(), area.bottom() + 1 - wanted.height()));
    }
    setGeometry(wanted);
}

void RegisterRefWizard(std::function<void(int)> help) {
    SetRefWizardRunner([help](RefWizard& wizard, std::string& markup, int& flags) {
        // The window writes straight into the caller's markup and flags through references, so
        // both are set by the time ShowModal returns.
        CTRef window(wizard, markup, flags, QApplication::activeWindow(), help);
        return ui::ShowModal(window);
    });
}

}  // namespace editor::view
