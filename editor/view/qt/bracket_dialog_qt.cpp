// The window of Bracket Replacement (25205): a QDialog that is itself the modal form, over
// the headless CBracket, controls "c<id>".
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>
#include <utility>

#include "editor/view/bracket_dialog.h"
#include "editor/view/qt/dialog_controls.h"
#include "editor/view/qt/search_dialogs_qt.h"
#include "platform/qt/qt_text.h"

namespace editor::view {

namespace {

// Couples the controls to CBracket and to a BracketScanState that the caller owns. The buttons
// that carry out an action go through Finish, which runs the headless method, saves the position
// and closes the form; RunModal then reads the outcome from the state. Since the check boxes, mode
// and details flag are stored there too, the state must outlive the window, and a later window
// built on it starts with the same settings.
class CBracketWindow : public QDialog, public CBracket {
public:
    CBracketWindow(BracketScanState& state, std::vector<std::string> items, bool canUndo, std::function<void(int)> help)
        : QDialog(QApplication::activeWindow()), CBracket(state, std::move(items), canUndo) {
        setObjectName(QStringLiteral("CBracket"));
        setWindowTitle(QStringLiteral("Replace Bracketed Text"));
        auto* layout = new QVBoxLayout(this);
        caption_ = new QLabel(ui::toQt(ListCaption()), this);
        layout->addWidget(caption_);
        list_ = Named(new QListWidget(this), kList);
        list_->setSelectionMode(QAbstractItemView::MultiSelection);
        // Rows are added in the order of Items(), so a row number is also an item index;
        // Selection() relies on this.
        for (const std::string& item : Items()) list_->addItem(ui::toQt(item));
        connect(list_, &QListWidget::itemSelectionChanged, this, [this] { Choose(Selection()); });
        connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
            // A double click means replacing with list items whatever mode was set. The mode has
            // to change before Finish, which would otherwise copy the edit box into newText when
            // the mode was kModeNewText.
            SetMode(kModeSelected);
            Finish(&CBracket::OnReplace);
        });
        auto* row = new QHBoxLayout;
        row->addWidget(list_);
        auto* buttons = new QVBoxLayout;
        // Makes one button for a CBracket method and adds it to the column, so the order of calls
        // is the order on screen. The click handler copies `act`, as the parameter is gone by the
        // time of the click.
        auto button = [&](const char* caption, int id, void (CBracket::*act)()) {
            auto* b = Named(new QPushButton(QString::fromLatin1(caption), this), id);
            connect(b, &QPushButton::clicked, this, [this, act] { Finish(act); });
            buttons->addWidget(b);
            return b;
        };
        button("&Replace", 1, &CBracket::OnReplace)->setDefault(true);
        button("&Ignore", 50, &CBracket::OnIgnore);
        button(CloseCaption().c_str(), 2, &CBracket::OnClose);
        button("&Undo Last", 52, &CBracket::OnUndoLast)->setEnabled(UndoEnabled());
        auto* helpButton = Named(new QPushButton(QStringLiteral("&Help"), this), 9);
        connect(helpButton, &QPushButton::clicked, this, [help] {
            if (help) help(34106);
        });
        buttons->addWidget(helpButton);
        // Created without a caption; ShowDetails supplies it at the end of the constructor.
        details_ = Named(new QPushButton(this), kDetails);
        connect(details_, &QPushButton::clicked, this, [this] {
            State().detailsShown = State().detailsShown != 0 ? 0 : 1;
            ShowDetails();
        });
        buttons->addWidget(details_);
        row->addLayout(buttons);
        layout->addLayout(row);
        // Holds everything the details button hides, so one setVisible call covers it all.
        more_ = new QWidget(this);
        auto* detail = new QVBoxLayout(more_);
        auto* group = new QGroupBox(QStringLiteral("Replace Bracketed Text With:"), more_);
        auto* modes = new QVBoxLayout(group);
        auto* modeButtons = new QButtonGroup(this);
        const char* captions[] = {"Selected Item(s), Above", "Existing Text (remove brackets)", "No Text",
                                  "New Text, Below"};
        // The mode number indexes the captions, offsets the control id and serves as the button
        // group id, so the captions must stay in the order of the kMode values. For example, m = 2
        // takes "No Text" and id 56.
        for (int m = kModeSelected; m <= kModeNewText; ++m) {
            auto* radio = Named(new QRadioButton(QString::fromLatin1(captions[m]), group), 54 + m);
            radio->setChecked(m == State().mode);
            modeButtons->addButton(radio, m);
            modes->addWidget(radio);
        }
        // idClicked reports user clicks and not setChecked, so setting the initial radio button
        // does not call Follow.
        connect(modeButtons, &QButtonGroup::idClicked, this, [this](int m) { Follow(m); });
        detail->addWidget(group);
        text_ = Named(new QLineEdit(more_), kNewText);
        text_->setMaxLength(static_cast<int>(kBracketTextMax));
        // textEdited is sent for typing but not for setText, so the refill in Follow does not come
        // back here.
        connect(text_, &QLineEdit::textEdited, this, [this](const QString& t) {
            newText = ui::fromQt(t);
            if (State().mode != kModeNewText) Follow(kModeNewText);
        });
        detail->addWidget(text_);
        // `value` refers to a field of the state itself, and each toggle writes to it at once as 1
        // or 0, without waiting for Finish. The box is set before connecting, so the initial value
        // is not written back.
        auto check = [&](const char* caption, int id, int& value) {
            auto* c = Named(new QCheckBox(QString::fromLatin1(caption), more_), id);
            c->setChecked(value != 0);
            connect(c, &QCheckBox::toggled, this, [&value](bool on) { value = on ? 1 : 0; });
            detail->addWidget(c);
            return c;
        };
        check("Pause After Each Change", kPause, State().pause);
        check("Don't Move This Dialog Box", kDontMove, State().dontMove);
        // Outside a table the box is greyed out but still shows the stored setting.
        check("Replace Deleted Characters with Spaces Inside Tables", kPreserve, State().preserveTableSpacing)
            ->setEnabled(State().inTable != 0);
        auto* counters = new QHBoxLayout;
        for (int id : {kFound, kEdited}) {
            auto* label = Named(new QLabel(ui::toQt(CounterText(id)), more_), id);
            label->setEnabled(State().pause == 0);
            counters->addWidget(label);
        }
        detail->addLayout(counters);
        layout->addWidget(more_);
        // These two calls come last because they use the list, caption, edit box, details button
        // and panel, which must all exist by then.
        Follow(State().mode);
        ShowDetails();
    }
    int RunModal() override {
        adjustSize();
        const QRect screen = QApplication::primaryScreen()->geometry();
        QWidget* owner = parentWidget();
        // With an owner, the client area is its size and the origin its screen position: an 800 by
        // 600 owner at (100, 50) gives {0, 0, 800, 600} and (100, 50). Without one, the whole
        // primary screen stands in, with origin (0, 0).
        const QPoint origin = owner != nullptr ? owner->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
        const win::RECT client{0, 0, owner != nullptr ? owner->width() : screen.width(),
                               owner != nullptr ? owner->height() : screen.height()};
        const QRect g = frameGeometry();
        const int full = sizeHint().height();
        const int shortHeight = full - more_->sizeHint().height();
        // Right and bottom are computed as left + width and top + height because a RECT excludes
        // its far edge, while QRect::right() is one less. With left 100 and width 300, the RECT
        // needs 400 and right() would give 399.
        const win::RECT placed =
            PlaceBracketDialog(State(), {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}, client,
                               {origin.x(), origin.y()}, screen.width(), screen.height(), full, shortHeight);
        move(placed.left, placed.top);
        exec();
        // The return value of exec() cannot tell the actions apart, since Finish accepts for
        // Ignore and Close as well as Replace; the result stored in the state decides.
        return State().result == kBracketReplace ? win::IDOK : win::IDCANCEL;
    }

private:
    // Gives one flag per item in row order: with three items and rows 0 and 2 selected, the result
    // is {true, false, true}.
    std::vector<bool> Selection() const {
        std::vector<bool> chosen(Items().size(), false);
        for (int i = 0; i < list_->count(); ++i) chosen[static_cast<std::size_t>(i)] = list_->item(i)->isSelected();
        return chosen;
    }
    // Applies a mode to the headless dialog and then to the controls. SetMode goes first so that
    // Choose and ListCaption work under the new mode, and newText is read after Choose so the box
    // shows its latest value. The list stays usable only in the modes for selected items and new
    // text.
    void Follow(int mode) {
        SetMode(mode);
        if (mode == kModeNewText) Choose(Selection());
        list_->setEnabled(mode == kModeSelected || mode == kModeNewText);
        caption_->setText(ui::toQt(ListCaption()));
        text_->setText(ui::toQt(newText));
        if (mode == kModeNewText) {
            text_->selectAll();
            text_->setFocus();
        }
    }
    void ShowDetails() {
        more_->setVisible(State().detailsShown != 0);
        details_->setText(State().detailsShown != 0 ? QStringLiteral("Hide &Details")
                                                    : QStringLiteral("Show &Details"));
        // Fits the window to its content again after the panel appears or disappears.
        adjustSize();
    }
    // Order matters: the typed text must reach newText before the action runs, and the position is
    // taken before accept() hides the window. The form closes whichever action was passed.
    void Finish(void (CBracket::*act)()) {
        if (State().mode == kModeNewText) newText = ui::fromQt(text_->text());
        (this->*act)();
        const QRect g = frameGeometry();
        const QRect screen = QApplication::primaryScreen()->geometry();
        SaveBracketDialogPosition(State(), {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()},
                                  screen.width(), screen.height());
        accept();
    }

    QLabel* caption_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* details_ = nullptr;
    QWidget* more_ = nullptr;
    QLineEdit* text_ = nullptr;
};

}  // namespace

// The maker passes the state on by reference but moves the items into the window, so the caller
// need keep only the state alive.
void RegisterBracketDialog(std::function<void(int)> help) {
    SetBracketDialogMaker([help](BracketScanState& state, std::vector<std::string> items, bool canUndo) {
        return std::make_unique<CBracketWindow>(state, std::move(items), canUndo, help);
    });
}

}  // namespace editor::view
