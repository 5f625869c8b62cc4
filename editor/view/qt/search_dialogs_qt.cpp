/*
 * Builds the Qt windows for searching, tag picking and case changing, each of which inherits both
 * QDialog and the class that holds its data and rules. Controls are filled from that base in the
 * constructor; depending on the window, the user's choices go back at each change or when OK is
 * pressed. Find and Replace share their common controls through FindControls. The view never names
 * these window classes: RegisterSearchDialogs installs makers that create them on demand, each
 * carrying its own copy of the help callback.
 */
#include "editor/view/qt/search_dialogs_qt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "editor/view/change_case.h"
#include "editor/view/find_tags.h"
#include "editor/view/qt/attribute_dialogs_qt.h"
#include "editor/view/qt/dialog_controls.h"
#include "editor/view/search_dialogs.h"
#include "editor/view/tag_dialog.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/qt/qt_text.h"

namespace editor::view {

namespace {

constexpr int kShownChars = 32;

QComboBox* HistoryCombo(QWidget* parent, int id, const std::vector<std::string>& items) {
    // The combo must become editable before its line edit is used, because lineEdit() returns null
    // until then.
    auto* combo = Named(new QComboBox(parent), id);
    combo->setEditable(true);
    combo->lineEdit()->setMaxLength(static_cast<int>(kSearchTextMax));
    // As wide as a phrase of kShownChars characters, whatever the history holds.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(kShownChars);
    for (const std::string& item : items) combo->addItem(ui::toQt(item));
    // The first history entry is preselected; an empty history leaves the index at -1 and the
    // field blank.
    combo->setCurrentIndex(items.empty() ? -1 : 0);
    return combo;
}

// The controls Find and Replace share, over the dialog's CFind.
class FindControls {
public:
    // Places its controls in columns 0 and 1 of rows 0, 2 and 3, leaving row 1 free for Replace's
    // second text field. The Help button is created here but not placed; the owning window puts it
    // in its own button column through HelpButton.
    FindControls(QDialog* dialog, CFind& find, QGridLayout* grid, std::function<void(int)> help, int helpId,
                 int helpCommand)
        : find_(find) {
        text_ = HistoryCombo(dialog, CFind::kCombo, find.Items());
        grid->addWidget(BuddyLabel("Fi&nd What:", text_, dialog), 0, 0);
        grid->addWidget(text_, 0, 1);
        whole_ = Named(new QCheckBox(QStringLiteral("&Whole Word"), dialog), CFind::kWholeWord);
        ignore_ = Named(new QCheckBox(QStringLiteral("&Ignore Upper/Lowercase"), dialog), CFind::kIgnoreCase);
        // The two radio buttons need no button group: buttons with the same parent exclude one
        // another by default.
        fromCursor_ = Named(new QRadioButton(QStringLiteral("From Cursor"), dialog), CFind::kFromCursor);
        entire_ = Named(new QRadioButton(QStringLiteral("Entire File"), dialog), CFind::kEntireFile);
        ignore_->setChecked(find.ignoreCase);
        (find.entireFile ? entire_ : fromCursor_)->setChecked(true);
        grid->addWidget(whole_, 2, 0);
        grid->addWidget(ignore_, 3, 0);
        grid->addWidget(fromCursor_, 2, 1);
        grid->addWidget(entire_, 3, 1);
        helpButton_ = Named(new QPushButton(QStringLiteral("&Help"), dialog), helpId);
        // Calling an empty std::function throws, so Help does nothing when no callback was given.
        QObject::connect(helpButton_, &QPushButton::clicked, dialog, [help, helpCommand] {
            if (help) help(helpCommand);
        });
        // Connected only after the history is filled, so filling it does not run Follow. The
        // lambda keeps this object's address, which stays fixed because the windows hold it
        // through a unique_ptr.
        QObject::connect(text_, &QComboBox::editTextChanged, dialog, [this] { Follow(); });
        // The first call sets Whole Word's enabled state for the starting text and carries over
        // the CFind's wholeWord flag, which the constructor does not put in the box itself.
        Follow();
    }
    // The dialog's values into the CFind before its OK steps.
    void Take() {
        // The text goes first because the next line reads wholeWordEnabled, which has to belong to
        // the final text.
        find_.OnTextChanged(ui::fromQt(text_->currentText()));
        find_.wholeWord = whole_->isChecked() && find_.wholeWordEnabled;
        find_.ignoreCase = ignore_->isChecked();
        find_.entireFile = entire_->isChecked();
    }
    QPushButton* HelpButton() const { return helpButton_; }

private:
    // Whole Word follows the punctuation rule on every change of the text.
    void Follow() {
        // Reads the CFind's flag as well as the box, since on the first call the box has not been
        // ticked yet.
        const bool wasChecked = whole_->isChecked() || find_.wholeWord;
        find_.OnTextChanged(ui::fromQt(text_->currentText()));
        whole_->setEnabled(find_.wholeWordEnabled);
        // A disabled box is also cleared, so it does not look active for a text that cannot be
        // matched as a whole word.
        whole_->setChecked(find_.wholeWordEnabled && wasChecked);
    }

    // Refers to the window itself, seen as its CFind or CReplace base; the window owns this
    // object, so the reference stays valid for its lifetime.
    CFind& find_;
    QComboBox* text_ = nullptr;
    QCheckBox* whole_ = nullptr;
    QCheckBox* ignore_ = nullptr;
    QRadioButton* fromCursor_ = nullptr;
    QRadioButton* entire_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

// The Find window, which passes itself to FindControls both as the parent of the controls and as
// the CFind they fill. Its bases are complete before the constructor body runs, so handing out
// that reference there is allowed.
class CFindWindow : public QDialog, public CFind {
public:
    CFindWindow(std::string proposed, std::function<void(int)> help)
        : QDialog(QApplication::activeWindow()), CFind(std::move(proposed)) {
        setObjectName(QStringLiteral("CFind"));
        setWindowTitle(QStringLiteral("Find"));
        auto* grid = new QGridLayout(this);
        controls_ = std::make_unique<FindControls>(this, *this, grid, std::move(help), 1692, 57636);
        QPushButton* ok = OkButton(this, "OK");
        // Take must come before OnOK, which would otherwise work on values older than the ones on
        // screen. Closing comes last.
        connect(ok, &QPushButton::clicked, this, [this] {
            controls_->Take();
            OnOK();
            accept();
        });
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(CancelButton(this));
        buttons->addWidget(controls_->HelpButton());
        // The buttons stand in column 2 and span rows 0 to 3, the rows FindControls uses.
        grid->addLayout(buttons, 0, 2, 4, 1);
    }
    // Esc and the window's close button end exec() with Rejected, so they count as Cancel.
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }

private:
    std::unique_ptr<FindControls> controls_;
};

// The Replace window adds a replacement text, a confirmation box and Change All to the shared Find
// controls. OK and Change All both end as accepted, so RunModal returns IDOK for either; which one
// was pressed shows only in whether OnOK or OnChangeAll ran.
class CReplaceWindow : public QDialog, public CReplace {
public:
    CReplaceWindow(std::string proposed, bool revisions, std::function<void(int)> help)
        : QDialog(QApplication::activeWindow()), CReplace(std::move(proposed), revisions) {
        setObjectName(QStringLiteral("CReplace"));
        setWindowTitle(QStringLiteral("Replace"));
        auto* grid = new QGridLayout(this);
        controls_ = std::make_unique<FindControls>(this, *this, grid, std::move(help), 1693, 57641);
        // Fills row 1, which FindControls leaves empty, so the two text fields stand one below the
        // other.
        replacement_ = HistoryCombo(this, kReplacement, ReplacementItems());
        grid->addWidget(BuddyLabel("Re&place With:", replacement_, this), 1, 0);
        grid->addWidget(replacement_, 1, 1);
        confirm_ = Named(new QCheckBox(QStringLiteral("&Confirm Changes"), this), kConfirm);
        confirm_->setChecked(confirm);
        grid->addWidget(confirm_, 4, 0);
        auto* note = Named(new QLabel(QStringLiteral("Note: Redlined text will not be replaced."), this), kRedlineNote);
        // The label is always created and only hidden when not wanted; a Qt layout gives a hidden
        // widget no room.
        note->setVisible(RedlineNoteShown());
        grid->addWidget(note, 5, 0, 1, 2);
        QPushButton* ok = OkButton(this, "OK");
        connect(ok, &QPushButton::clicked, this, [this] { Finish(false); });
        auto* all = Named(new QPushButton(QStringLiteral("Change &All"), this), kChangeAll);
        connect(all, &QPushButton::clicked, this, [this] { Finish(true); });
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(all);
        buttons->addWidget(CancelButton(this));
        buttons->addWidget(controls_->HelpButton());
        grid->addLayout(buttons, 0, 2, 6, 1);
    }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }

private:
    // Common end of OK and Change All. The shared controls, the replacement and the confirmation
    // flag are all copied into the CReplace before either handler runs, since that is where the
    // handlers find them.
    void Finish(bool all) {
        controls_->Take();
        replacement = ui::fromQt(replacement_->currentText());
        confirm = confirm_->isChecked();
        if (all) {
            OnChangeAll();
        } else {
            OnOK();
        }
        accept();
    }

    std::unique_ptr<FindControls> controls_;
    QComboBox* replacement_ = nullptr;
    QCheckBox* confirm_ = nullptr;
};

// Asks about a single occurrence and reports Yes, No or Cancel by its command id. It does not use
// Qt's accepted and rejected results, because three answers do not fit into two. The hit and
// client rectangles go to the CReplaceMes base, whose Place picks the position when the window is
// run.
class CReplaceMesWindow : public QDialog, public CReplaceMes {
public:
    CReplaceMesWindow(const win::RECT& hit, const win::RECT& client)
        : QDialog(QApplication::activeWindow()), CReplaceMes(hit, client) {
        setObjectName(QStringLiteral("CReplaceMes"));
        setWindowTitle(QStringLiteral("Replace"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Replace this occurrence?"), this));
        auto* buttons = new QHBoxLayout;
        for (const auto& [caption, id] :
             {std::pair{"&Yes", win::IDYES}, std::pair{"&No", win::IDNO}, std::pair{"&Cancel", win::IDCANCEL}}) {
            auto* b = Named(new QPushButton(QString::fromLatin1(caption), this), id);
            // The id is copied with an initializer because a structured binding cannot be captured
            // by name in C++17. done(id) makes exec() return that same id.
            connect(b, &QPushButton::clicked, this, [this, id = id] { done(id); });
            buttons->addWidget(b);
        }
        layout->addLayout(buttons);
    }
    int RunModal() override {
        // The size has to be settled before the geometry is measured for Place.
        adjustSize();
        QWidget* owner = parentWidget();
        // Place works in the owner's coordinates, while a window's geometry is in screen
        // coordinates, so the owner's origin is taken off first and added back for the move. With
        // the owner at (100, 50) and this window at (300, 200), Place is given left 200 and top
        // 150; if it answers (20, 30), the window moves to (120, 80). Without an owner the origin
        // is (0, 0) and both systems are the same.
        const QPoint origin = owner != nullptr ? owner->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
        const QRect own = geometry().translated(-origin);
        const win::RECT placed = Place({own.left(), own.top(), own.right(), own.bottom()});
        move(QPoint(placed.left, placed.top) + origin);
        const int result = exec();
        // Esc or the close button gives Qt's Rejected, which is 0 and none of the ids, so
        // everything but Yes and No is turned into Cancel.
        return result == win::IDYES || result == win::IDNO ? result : win::IDCANCEL;
    }
};

// Offers the case modes as radio buttons and keeps the choice in the base's mode. The mode is
// written at each click and not at OK, so only the result of RunModal tells whether the user
// confirmed it.
class CCaseWindow : public QDialog, public CCase {
public:
    CCaseWindow() : QDialog(QApplication::activeWindow()) {
        setObjectName(QStringLiteral("CCase"));
        setWindowTitle(QStringLiteral("Change Case"));
        auto* layout = new QVBoxLayout(this);
        auto* group = new QButtonGroup(this);
        const char* captions[] = {"lower case", "UPPER CASE", "oPPOSITE cASE", "Title Case", "Sentence case"};
        // Indexing with m - 1 requires the modes to run from 1 without gaps in the order of the
        // captions; mode 2, for example, takes "UPPER CASE". A new mode needs its caption at the
        // matching place.
        for (int m = kLowerCase; m <= kSentenceCase; ++m) {
            auto* radio = Named(new QRadioButton(QString::fromLatin1(captions[m - 1]), this), ButtonOf(m));
            radio->setChecked(m == mode);
            // The mode serves as the button's id in the group, so idClicked delivers it with no
            // lookup.
            group->addButton(radio, m);
            layout->addWidget(radio);
        }
        connect(group, &QButtonGroup::idClicked, this, [this](int m) { mode = m; });
        auto* buttons = new QHBoxLayout;
        QPushButton* ok = OkButton(this, "OK");
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(ok);
        buttons->addWidget(CancelButton(this));
        layout->addLayout(buttons);
    }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }
};

// Lets the user pick a tag by its listed name and shows the tag's name below. Each change of the
// list goes through Select, which informs the CTag base and then reads the name back from it.
class CTagWindow : public QDialog, public CTag {
public:
    CTagWindow(CQMEditorDoc& doc, bool xml, std::function<void(int)> help)
        : QDialog(QApplication::activeWindow()), CTag(doc, xml) {
        setObjectName(QStringLiteral("CTag"));
        setWindowTitle(QStringLiteral("Insert Tag"));
        auto* layout = new QVBoxLayout(this);
        auto* group = new QGroupBox(QStringLiteral("Select Tag to Insert into File"), this);
        auto* grid = new QGridLayout(group);
        list_ = Named(new QComboBox(group), kList);
        for (const std::string& item : Items()) list_->addItem(ui::toQt(item));
        // A combo that is not editable selects its first item when it is filled, so the selection
        // is cleared to start with nothing chosen. The change signal is connected further down, so
        // this does not call Select.
        list_->setCurrentIndex(-1);
        grid->addWidget(BuddyLabel("&Name:", list_, group), 0, 0);
        grid->addWidget(list_, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Tag:"), group), 1, 0);
        name_ = Named(new QLabel(group), kName);
        grid->addWidget(name_, 1, 1);
        layout->addWidget(group);
        connect(list_, &QComboBox::currentIndexChanged, this, [this] { Select(); });
        auto* buttons = new QHBoxLayout;
        QPushButton* ok = OkButton(this, "&OK");
        connect(ok, &QPushButton::clicked, this, [this] {
            // Selecting once more covers the user who presses OK without touching the list:
            // OnSelectTag then still runs, with an empty string.
            Select();
            accept();
        });
        buttons->addWidget(ok);
        buttons->addWidget(CancelButton(this));
        auto* helpButton = Named(new QPushButton(QStringLiteral("&Help"), this), 1694);
        connect(helpButton, &QPushButton::clicked, this, [help] {
            if (help) help(34502);
        });
        buttons->addWidget(helpButton);
        layout->addLayout(buttons);
    }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }

private:
    // An index of -1 is passed on as an empty string. Name() is read only after OnSelectTag, since
    // it is to describe the new choice.
    void Select() {
        OnSelectTag(list_->currentIndex() < 0 ? std::string() : ui::fromQt(list_->currentText()));
        name_->setText(ui::toQt(Name()));
    }

    QComboBox* list_ = nullptr;
    QLabel* name_ = nullptr;
};

// Picks a tag to search for, together with the kind of tag and the range. Unlike the Insert Tag
// window it keeps OK disabled until a choice in the list makes OkEnabled true. The radio buttons
// write straight into settings when clicked, so OK has nothing left to collect and calls OnOK at
// once.
class CFindTagsWindow : public QDialog, public CFindTags {
public:
    CFindTagsWindow(CQMEditorDoc& doc, std::function<void(int)> help)
        : QDialog(QApplication::activeWindow()), CFindTags(doc) {
        setObjectName(QStringLiteral("CFindTags"));
        setWindowTitle(QStringLiteral("Find Tags"));
        auto* grid = new QGridLayout(this);
        list_ = Named(new QComboBox(this), kList);
        for (const std::string& item : Items()) list_->addItem(ui::toQt(item));
        list_->setCurrentIndex(-1);
        grid->addWidget(BuddyLabel("&Name:", list_, this), 0, 0);
        grid->addWidget(list_, 0, 1, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Tag:"), this), 1, 0);
        name_ = Named(new QLabel(this), kName);
        grid->addWidget(name_, 1, 1);
        // The type and range buttons share one parent, and their separate button groups keep a
        // choice in one column from clearing the other.
        AddRadios(grid, 2, 0,
                  {{"Begin Tags", kBegin, kBeginTags}, {"End Tags", kEnd, kEndTags}, {"Both", kBoth, kBothTags}},
                  settings.tagType, [this](int v) { settings.tagType = v; });
        AddRadios(grid, 2, 1, {{"From Cursor", kFromCursor, 0}, {"Entire File", kEntireFile, 1}}, settings.entireFile,
                  [this](int v) { settings.entireFile = v; });
        auto* buttons = new QVBoxLayout;
        ok_ = OkButton(this, "OK");
        ok_->setEnabled(false);
        connect(ok_, &QPushButton::clicked, this, [this] {
            OnOK();
            accept();
        });
        buttons->addWidget(ok_);
        buttons->addWidget(CancelButton(this));
        auto* helpButton = Named(new QPushButton(QStringLiteral("&Help"), this), kHelp);
        connect(helpButton, &QPushButton::clicked, this, [help] {
            if (help) help(kHelpCommand);
        });
        buttons->addWidget(helpButton);
        grid->addLayout(buttons, 0, 3, 3, 1);
        // Connected after the list was filled and cleared, so building the window does not run it;
        // name_ and ok_ exist by then. OK is updated last, once the base knows the new tag.
        connect(list_, &QComboBox::currentIndexChanged, this, [this] {
            OnSelectTag(list_->currentIndex() < 0 ? std::string() : ui::fromQt(list_->currentText()));
            name_->setText(ui::toQt(Name()));
            ok_->setEnabled(OkEnabled());
        });
    }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }

private:
    // The value is both what is stored in the settings and the button's id in its group. It must
    // not be -1, which QButtonGroup takes as a request to assign an id of its own.
    struct Radio {
        const char* caption;
        int id;
        int value;
    };
    // A column of radio buttons, the one of the current value checked.
    void AddRadios(QGridLayout* grid, int row, int column, std::initializer_list<Radio> radios, int current,
                   std::function<void(int)> set) {
        auto* box = new QVBoxLayout;
        auto* group = new QButtonGroup(this);
        for (const Radio& r : radios) {
            auto* radio = Named(new QRadioButton(QString::fromLatin1(r.caption), this), r.id);
            // If the current value matches no entry, the column starts with no button checked.
            radio->setChecked(r.value == current);
            group->addButton(radio, r.value);
            box->addWidget(radio);
        }
        // The setter is copied into the connection because the parameter is gone once AddRadios
        // returns, long before the first click.
        connect(group, &QButtonGroup::idClicked, this, [set](int v) { set(v); });
        grid->addLayout(box, row, column);
    }

    QComboBox* list_ = nullptr;
    QLabel* name_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace

// Installs every maker in one call and passes the help callback on to the bracket, tag and
// attribute dialogs. Each lambda keeps a copy of the callback, so the caller's own may go out of
// scope. A new window is made for each request, so changes left in a closed one do not carry over
// through the window itself.
void RegisterSearchDialogs(std::function<void(int)> help) {
    SearchDialogMakers makers;
    makers.find = [help](std::string proposed) { return std::make_unique<CFindWindow>(std::move(proposed), help); };
    makers.replace = [help](std::string proposed, bool revisions) {
        return std::make_unique<CReplaceWindow>(std::move(proposed), revisions, help);
    };
    makers.confirm = [](const win::RECT& hit, const win::RECT& client) {
        return std::make_unique<CReplaceMesWindow>(hit, client);
    };
    SetSearchDialogMakers(std::move(makers));
    SetCaseDialogMaker(ui::Cataloged("CCase", [] { return std::make_unique<CCaseWindow>(); }));
    // The makers for Find and Replace take arguments, so their catalog entries build a window
    // directly, with an empty proposed text and, for Replace, revisions off.
    ui::CatalogForm("CFind", [help] {
        CFindWindow window({}, help);
        ui::ShowModal(window);
    });
    ui::CatalogForm("CReplace", [help] {
        CReplaceWindow window({}, false, help);
        ui::ShowModal(window);
    });
    RegisterBracketDialog(help);
    SetTagDialogMaker([help](CQMEditorDoc& doc, bool xml) { return std::make_unique<CTagWindow>(doc, xml, help); });
    RegisterFindTagsDialog(help);
    RegisterAttributeDialogs(help);
}

// RegisterSearchDialogs already calls this, so a program that uses that function needs no separate
// call.
void RegisterFindTagsDialog(std::function<void(int)> help) {
    SetFindTagsDialogMaker([help](CQMEditorDoc& doc) { return std::make_unique<CFindTagsWindow>(doc, help); });
}

}  // namespace editor::view
