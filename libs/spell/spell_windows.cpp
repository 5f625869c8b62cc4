// libSSCE5332Dialogs.so: the spell engine's windows on Qt, loaded by the engine only in a
// process that runs Qt's widgets. Each window is its own modal form, shown through
// ui::ShowModal so that a script works its controls by name.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <iterator>

#include "libs/abi/qmapi.h"
#include "libs/spell/spell_dialogs.h"
#include "platform/cp1252.h"
#include "platform/ui.h"

namespace ssce {

namespace {

// The engine's strings are Windows-1252 and Qt's are Unicode, so text crosses over by way of UTF-8
// in both directions.
QString ToQt(const std::string& text) { return QString::fromStdString(win::Cp1252ToUtf8(text)); }
std::string FromQt(const QString& text) { return win::Utf8ToCp1252(text.toStdString()); }

// Edits the caller's CheckChoice in place and ends with a CheckAnswer as the dialog's result code.
// The choice must outlive the window, which keeps a reference to it.
class CheckWindow : public QDialog, public ui::ModalForm {
public:
    explicit CheckWindow(CheckChoice& choice) : QDialog(QApplication::activeWindow()), choice_(choice) {
        setObjectName(QStringLiteral("SpellCheckDialog"));
        setWindowTitle(QStringLiteral("Check Spelling"));
        auto* grid = new QGridLayout(this);
        grid->addWidget(new QLabel(QStringLiteral("Not in dictionary: ") + ToQt(choice.word), this), 0, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Change to:"), this), 1, 0);
        changeTo_ = new QLineEdit(ToQt(choice.changeTo), this);
        changeTo_->setObjectName(QStringLiteral("changeTo"));
        grid->addWidget(changeTo_, 1, 1);
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("suggestions"));
        for (const std::string& s : choice.suggestions) list->addItem(ToQt(s));
        // The list spans rows 2 to 7, level with the last of the buttons in column 2: six answers
        // in rows 1 to 6 and Options in row 7.
        grid->addWidget(list, 2, 0, 6, 2);
        // Picking a suggestion just fills the edit, so Change and Change All take their text from
        // one place, whether picked or typed.
        connect(list, &QListWidget::currentTextChanged, changeTo_, &QLineEdit::setText);
        // Paired by index with kCaptions below, so both arrays must keep the same order and
        // length. The first member is the name a script finds the button by.
        static constexpr std::pair<const char*, int> kButtons[] = {
            {"ignore", kAnswerIgnore}, {"ignoreAll", kAnswerIgnoreAll},
            {"change", kAnswerChange}, {"changeAll", kAnswerChangeAll},
            {"add", kAnswerAdd},       {"cancel", kAnswerCancel}};
        static constexpr const char* kCaptions[] = {"&Ignore",     "I&gnore All", "&Change",
                                                    "Change A&ll", "&Add",        "Cancel"};
        int row = 1;
        for (std::size_t i = 0; i < std::size(kButtons); ++i) {
            auto* b = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
            b->setObjectName(QString::fromLatin1(kButtons[i].first));
            grid->addWidget(b, row++, 2);
            // The code is copied into the lambda, so each button keeps its own answer after the
            // loop.
            connect(b, &QPushButton::clicked, this, [this, code = kButtons[i].second] { Finish(code); });
        }
        auto* options = new QPushButton(QStringLiteral("&Options..."), this);
        options->setObjectName(QStringLiteral("options"));
        grid->addWidget(options, row, 2);
        connect(options, &QPushButton::clicked, this, [this] {
            // Calling an empty std::function would throw, so the button does nothing when no
            // callback was given.
            if (choice_.options) choice_.options();
        });
        // The default of -1 in either coordinate leaves the placing to Qt.
        if (choice.x >= 0 && choice.y >= 0) move(choice.x, choice.y);
    }
    std::string FormName() const override { return "SpellCheckDialog"; }
    std::string FormTitle() const override { return "Check Spelling"; }
    int RunModal() override { return exec(); }
    // Escape and the window's close button arrive here. QDialog's own reject would end with 0,
    // which is not a CheckAnswer.
    void reject() override { done(kAnswerCancel); }

private:
    void Finish(int code) {
        // The text is stored before done ends the modal loop, because the caller reads changeTo as
        // soon as the answer is back.
        choice_.changeTo = FromQt(changeTo_->text());
        done(code);
    }
    CheckChoice& choice_;
    QLineEdit* changeTo_ = nullptr;
};

// Works on the caller's Switches but writes to them only in accept, so leaving with Cancel or
// Escape keeps them as they were.
class OptionsWindow : public QDialog, public ui::ModalForm {
public:
    explicit OptionsWindow(Switches& switches) : QDialog(QApplication::activeWindow()), switches_(switches) {
        setObjectName(QStringLiteral("SpellOptionsDialog"));
        setWindowTitle(QStringLiteral("Spelling Options"));
        auto* layout = new QVBoxLayout(this);
        // Captions go by position in kSwitchNames, as do the six places of checks_; a switch added
        // there needs a caption and a place here.
        static constexpr const char* kCaptions[] = {"Case sensitive",           "Ignore words in all capitals",
                                                    "Ignore words with digits", "Suggest split words",
                                                    "Phonetic suggestions",     "Ignore domain names"};
        for (std::size_t i = 0; i < std::size(kSwitchNames); ++i) {
            checks_[i] = new QCheckBox(QString::fromLatin1(kCaptions[i]), this);
            checks_[i]->setObjectName(QString::fromLatin1(kSwitchNames[i].name));
            checks_[i]->setChecked(switches.*kSwitchNames[i].member);
            layout->addWidget(checks_[i]);
        }
        depth_ = new QSpinBox(this);
        depth_->setObjectName(QStringLiteral("MinSuggestDepth"));
        // The range comes before the value: a spin box starts with 0 to 99 and would cut a stored
        // 100 to 99. A depth above 100 shows as 100 and is stored so on OK.
        depth_->setRange(0, 100);
        depth_->setValue(switches.minSuggestDepth);
        layout->addWidget(new QLabel(QStringLiteral("Suggestion depth:"), this));
        layout->addWidget(depth_);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("ok"));
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("cancel"));
        layout->addWidget(ok);
        layout->addWidget(cancel);
        // accept is virtual, so this connection reaches the override below, which copies the
        // controls first.
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    std::string FormName() const override { return "SpellOptionsDialog"; }
    std::string FormTitle() const override { return "Spelling Options"; }
    // Translates Qt's result into the platform's button codes, which SSCE_OptionsWindow compares
    // against.
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }
    void accept() override {
        for (std::size_t i = 0; i < std::size(kSwitchNames); ++i)
            switches_.*kSwitchNames[i].member = checks_[i]->isChecked();
        switches_.minSuggestDepth = depth_->value();
        // Called last, so the switches are already complete when the modal loop ends.
        QDialog::accept();
    }

private:
    Switches& switches_;
    QCheckBox* checks_[6] = {};
    QSpinBox* depth_ = nullptr;
};

}  // namespace

}  // namespace ssce

// The engine finds this function by name and casts it to CheckWindowFn, so the compiler cannot
// notice a mismatch: name and signature must change on both sides together. The pointer must not
// be null.
QM_EXPORT int SSCE_CheckWindow(ssce::CheckChoice* choice) {
    ssce::CheckWindow window(*choice);
    return ui::ShowModal(window);
}

// True only for OK, which is the caller's signal to write the switches to the settings tree.
QM_EXPORT bool SSCE_OptionsWindow(ssce::Switches* switches) {
    ssce::OptionsWindow window(*switches);
    return ui::ShowModal(window) == win::IDOK;
}
