/*
 * Shows the spell check's range choice and its OK, Cancel, Help and Options buttons over a CSpell
 * owned by the caller. Each click on a range goes straight to that object, so OK only closes the
 * window and the result tells whether to go on. The registered runner makes a fresh window for
 * each run, which reads the current range and the allowed choices from the CSpell.
 */
#include "editor/view/qt/spell_dialog_qt.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace editor::view {

CSpellWindow::CSpellWindow(CSpell& dialog, QWidget* parent, std::function<void(int)> help)
    : QDialog(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("CSpell"));
    setWindowTitle(QStringLiteral("Check Spelling"));
    auto* layout = new QHBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Range"), this);
    auto* radios = new QVBoxLayout(group);
    static constexpr struct {
        const char* caption;
        int id;
        int range;
    } kRadios[] = {{"Word", 54, kRangeWord},
                   {"Selection", 55, kRangeSelection},
                   {"To End of Document", 56, kRangeToEnd},
                   {"Entire Document", 57, kRangeEntire}};
    for (const auto& r : kRadios) {
        auto* radio = new QRadioButton(QString::fromLatin1(r.caption), group);
        radio->setObjectName(QStringLiteral("c%1").arg(r.id));
        radio->setChecked(dialog.Range() == r.range);
        radios->addWidget(radio);
        // The clicked signal comes only from the user, so the setChecked above does not call
        // ChooseRange.
        connect(radio, &QRadioButton::clicked, this, [this, range = r.range] { dialog_.ChooseRange(range); });
        // Word and Selection depend on the state of the document view; the other two ranges stay
        // enabled.
        if (r.range == kRangeWord) radio->setEnabled(dialog.WordEnabled());
        if (r.range == kRangeSelection) radio->setEnabled(dialog.SelectionEnabled());
    }
    layout->addWidget(group);
    auto* buttons = new QVBoxLayout;
    static constexpr std::pair<const char*, int> kButtons[] = {
        {"&OK", 1}, {"&Cancel", 2}, {"&Help", 1691}, {"O&ptions", 51}};
    QPushButton* made[4] = {};
    // The connections below address the buttons by position, so the order of kButtons must match
    // them.
    for (int i = 0; i < 4; ++i) {
        made[i] = new QPushButton(QString::fromLatin1(kButtons[i].first), this);
        made[i]->setObjectName(QStringLiteral("c%1").arg(kButtons[i].second));
        buttons->addWidget(made[i]);
    }
    made[0]->setDefault(true);
    layout->addLayout(buttons);
    connect(made[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(made[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(made[2], &QPushButton::clicked, this, [help] {
        if (help) help(CSpell::kHelpContext);
    });
    // Options leaves this window open, unlike OK and Cancel.
    connect(made[3], &QPushButton::clicked, this, [this] { dialog_.OnOptions(); });
}

void RegisterSpellDialog(std::function<void(int)> help) {
    SetSpellDialogRunner([help](CSpell& dialog) {
        CSpellWindow window(dialog, QApplication::activeWindow(), help);
        return ui::ShowModal(window);
    });
}

}  // namespace editor::view
