#pragma once
// A person's Alt+letter on a shown form: each underlined letter of a caption (push button,
// check box, option button, a label with its control, a frame, a tab page) pressed as a real key,
// and what came of it. What it must do follows from the control: a button is pressed, a
// label gives the focus to its control (pressing it when that is a button), a frame to a
// control inside it, a tab shows its page, and a letter several captions share only moves the focus among them, as Qt
// settles a shared letter. Escape on a dialog closes it. Header-only, so the test kit itself links no Qt.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testkit/typing_sweep.h"

namespace testkit {

// One key of a form: the key, what it must do and what it did.
struct LetterRow {
    std::string form;
    std::string key;
    std::string expected;
    std::string shown;
};

namespace letter_detail {

// The underlined letter of a caption, lower case; none without one.
inline QChar Mnemonic(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

inline QString Plain(QString caption) { return caption.remove(QLatin1Char('&')); }

inline std::string NameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString();
}

// A caption with a letter: its control, or the tab of a tab control.
struct Captioned {
    QChar letter;
    QWidget* control = nullptr;
    QTabWidget* tabs = nullptr;
    int tab = -1;

    std::string Name() const {
        return tabs != nullptr ? "page " + Plain(tabs->tabText(tab)).toStdString() : NameOf(control);
    }
    // What its letter does when no other caption shares it.
    std::string Does() const {
        if (tabs != nullptr) return "shows " + Name();
        auto* label = qobject_cast<QLabel*>(control);
        QWidget* target = label != nullptr ? label->buddy() : control;
        if (target == nullptr) return "focus on the control it captions (it names none)";
        if (qobject_cast<QGroupBox*>(target)) return "focus within " + NameOf(target);
        if (qobject_cast<QAbstractButton*>(target)) return "presses " + NameOf(target);
        return "focus on " + NameOf(target);
    }
};

inline bool Shown(const QWidget* w, const QWidget& window) {
    return w->isVisible() && w->isEnabled() && w->window() == &window;
}

// The captions with letters that the form shows now, its own windows' only.
inline std::vector<Captioned> CaptionsWithLetters(QWidget& window) {
    std::vector<Captioned> found;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (Shown(button, window) && !Mnemonic(button->text()).isNull())
            found.push_back({Mnemonic(button->text()), button});
    for (QLabel* label : window.findChildren<QLabel*>())
        // A label whose control is disabled or hidden offers no letter: Qt passes it over.
        if (Shown(label, window) && !label->hasSelectedText() && !Mnemonic(label->text()).isNull() &&
            label->textFormat() != Qt::RichText && (label->buddy() == nullptr || Shown(label->buddy(), window)))
            found.push_back({Mnemonic(label->text()), label});
    for (QGroupBox* frame : window.findChildren<QGroupBox*>())
        if (Shown(frame, window) && !frame->isCheckable() && !Mnemonic(frame->title()).isNull())
            found.push_back({Mnemonic(frame->title()), frame});
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!Shown(tabs, window)) continue;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i) && tabs->isTabEnabled(i) && !Mnemonic(tabs->tabText(i)).isNull())
                found.push_back({Mnemonic(tabs->tabText(i)), nullptr, tabs, i});
    }
    return found;
}

// What a letter must do given the captions that carry it.
inline std::string Expected(const std::vector<Captioned>& sharing) {
    if (sharing.size() == 1) return sharing.front().Does();
    std::set<std::string> names;
    for (const Captioned& c : sharing) names.insert(c.Name());
    std::string text = "focus on one of";
    for (const std::string& name : names) text += " " + name;
    return text + ", none pressed";
}

inline QWidget* Named(QWidget& window, const std::string& name) {
    for (QWidget* w : window.findChildren<QWidget*>())
        if (NameOf(w) == name && w->window() == &window) return w;
    return nullptr;
}

// The first button of the window pressed while it watches.
class PressWatch {
public:
    explicit PressWatch(QWidget& window) {
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            connections_.push_back(QObject::connect(button, &QAbstractButton::pressed, &window, [this, button] {
                if (pressed.empty()) pressed = NameOf(button);
            }));
    }
    ~PressWatch() {
        for (const QMetaObject::Connection& c : connections_) QObject::disconnect(c);
    }
    PressWatch(const PressWatch&) = delete;
    PressWatch& operator=(const PressWatch&) = delete;

    std::string pressed;

private:
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace letter_detail

// The letters the shown form offers: each letter and the captions sharing it.
inline std::map<QChar, std::vector<letter_detail::Captioned>> LettersOf(QWidget& window) {
    std::map<QChar, std::vector<letter_detail::Captioned>> letters;
    for (const letter_detail::Captioned& c : letter_detail::CaptionsWithLetters(window)) letters[c.letter].push_back(c);
    return letters;
}

// A multi-line box takes Enter as a new line; elsewhere on a dialog Enter is a button's.
inline bool InMultiLineBox(const QWidget* focus) {
    return qobject_cast<const QTextEdit*>(focus) != nullptr || qobject_cast<const QPlainTextEdit*>(focus) != nullptr;
}

// What Enter must do on the shown dialog with the focus where it opened: a push button with
// the focus is pressed, elsewhere the default button; empty when a multi-line box has it.
inline std::string EnterExpected(QWidget& window) {
    using namespace letter_detail;
    QWidget* focus = QApplication::focusWidget();
    if (InMultiLineBox(focus)) return {};
    if (auto* button = qobject_cast<QPushButton*>(focus); button != nullptr && button->window() == &window)
        return "presses " + NameOf(button);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->isDefault() || !button->isVisible() || button->window() != &window) continue;
        return button->isEnabled() ? "presses " + NameOf(button) : "nothing: its default button is disabled";
    }
    return "nothing: it has no default button";
}

// Presses Enter on the control with the focus and says which button it pressed.
inline std::string PressEnter(QWidget& window) {
    using namespace letter_detail;
    const PressWatch watch(window);
    const std::string& pressed = watch.pressed;
    QPointer<QWidget> shown(&window);
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
    QTest::keyClick(target, Qt::Key_Return);
    typing_detail::Settle();
    if (!pressed.empty()) return "presses " + pressed;
    if (shown.isNull() || !shown->isVisible()) return "closes, no button pressed";
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isDefault() && button->isVisible() && button->window() == &window)
            return "nothing: its default button is disabled";
    return "nothing: it has no default button";
}

// Presses Alt+letter on the control with the focus, as the window system sends it, and
// says what it did in the words of letter_detail::Expected: the button pressed, else the
// page shown, else where the focus went (one of the sharers, when several share it).
inline std::string PressLetter(QWidget& window, QChar letter, const std::vector<std::string>& sharers) {
    using namespace letter_detail;
    const PressWatch watch(window);
    const std::string& pressed = watch.pressed;
    std::map<QTabWidget*, int> pages;
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) pages[tabs] = tabs->currentIndex();
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
    QTest::keyClick(target, static_cast<char>(letter.toLatin1()), Qt::AltModifier);
    typing_detail::Settle();
    std::string page;
    for (const auto& [tabs, before] : pages)
        if (tabs->currentIndex() != before) page = "page " + Plain(tabs->tabText(tabs->currentIndex())).toStdString();
    QWidget* focus = QApplication::focusWidget();
    std::string focused;
    for (const std::string& name : sharers) {
        QWidget* sharer = Named(window, name);
        // A label's share of the letter is the focus on its control.
        if (auto* label = qobject_cast<QLabel*>(sharer); label != nullptr && label->buddy() != nullptr)
            sharer = label->buddy();
        if (sharer != nullptr && typing_detail::Within(focus, sharer)) focused = name;
    }
    if (sharers.size() > 1) {
        const bool moved = pressed.empty() && (!focused.empty() || std::count(sharers.begin(), sharers.end(), page));
        if (!moved) return pressed.empty() ? "focus on " + (focus ? NameOf(focus) : "nothing") : "presses " + pressed;
        std::set<std::string> names(sharers.begin(), sharers.end());
        std::string text = "focus on one of";
        for (const std::string& name : names) text += " " + name;
        return text + ", none pressed";
    }
    if (!pressed.empty()) return "presses " + pressed;
    if (!page.empty()) return "shows " + page;
    if (!focused.empty() && qobject_cast<QGroupBox*>(Named(window, focused))) return "focus within " + focused;
    for (QWidget* at = focus; at != nullptr && at != &window; at = at->parentWidget())
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(QLatin1String("qt_")))
            return "focus on " + NameOf(at);
    return "nothing";
}

// Escape on the form: a dialog closes.
inline std::string PressEscape(QWidget& window) {
    QPointer<QWidget> shown(&window);
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
    QTest::keyClick(target, Qt::Key_Escape);
    typing_detail::Settle();
    return shown.isNull() || !shown->isVisible() ? "closes" : "stays";
}

// A key of a form to press: on which page of its tab control it shows (none: as the form
// opens), what it must do, and the captions that share its letter.
struct FormKey {
    std::string tabs;
    int page = -1;
    QChar letter;
    std::string expected;
    std::vector<std::string> sharers;
};

// The tab of the page clicked, as a person chooses a page.
inline void ShowPage(QWidget& window, const FormKey& key) {
    if (key.page < 0) return;
    auto* tabs = window.findChild<QTabWidget*>(QString::fromStdString(key.tabs));
    if (tabs == nullptr) return;
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(key.page).center());
    QApplication::processEvents();
}

// The letters the form shows as it opens and on each page of its tab controls, each once.
inline std::vector<FormKey> KeysOf(QWidget& window) {
    std::vector<FormKey> keys;
    const auto take = [&](const std::string& tabs, int page) {
        for (const auto& [letter, sharing] : LettersOf(window)) {
            FormKey key{tabs, page, letter, letter_detail::Expected(sharing), {}};
            for (const auto& c : sharing) key.sharers.push_back(c.Name());
            const bool known = std::any_of(keys.begin(), keys.end(), [&](const FormKey& k) {
                return k.letter == key.letter && k.expected == key.expected;
            });
            if (!known) keys.push_back(key);
        }
    };
    take({}, -1);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!tabs->isVisible()) continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i)) continue;
            ShowPage(window, {tabs->objectName().toStdString(), i});
            take(tabs->objectName().toStdString(), i);
        }
    }
    return keys;
}

// Opens a form afresh and works it while it shows; false when nothing showed it.
using FormOpener = std::function<bool(std::function<void(QWidget&)>)>;

// The forms whose Escape or Enter does other than the rule, with what it does and why.
using KeyExceptions = std::map<std::string, std::string>;

// Enter on the dialog as it opens: the push button with the focus, else the default button,
// is pressed; a multi-line box with the focus takes it as a new line.
inline LetterRow EnterRow(const std::string& name, const FormOpener& open, const KeyExceptions& enterOther) {
    LetterRow row{name, "Enter", "", "not shown"};
    const auto other = enterOther.find(name);
    open([&](QWidget& window) {
        row.expected = other != enterOther.end() ? other->second : EnterExpected(window);
        if (row.expected.empty()) {
            row.expected = row.shown = "left out: the focus is in a multi-line box, which takes it as a new line";
            return;
        }
        row.shown = PressEnter(window);
    });
    return row;
}

// Every key of the form: its letters as it opens and on each page, then Escape and Enter on
// a dialog. Each key is pressed on the form opened afresh, so that no key's effect meets the
// next one. None when nothing showed it.
inline std::vector<LetterRow> KeyRows(const std::string& name, const FormOpener& open, const KeyExceptions& escapeStays,
                                      const KeyExceptions& enterOther) {
    std::vector<FormKey> keys;
    bool dialog = false;
    if (!open([&](QWidget& window) {
            keys = KeysOf(window);
            dialog = qobject_cast<QDialog*>(&window) != nullptr;
        }))
        return {};
    std::vector<LetterRow> rows;
    for (const FormKey& key : keys) {
        LetterRow row{name,
                      std::string("Alt+") + static_cast<char>(key.letter.toUpper().toLatin1()) +
                          (key.page >= 0 ? " on page " + std::to_string(key.page + 1) : ""),
                      key.expected, "not shown"};
        open([&](QWidget& window) {
            ShowPage(window, key);
            row.shown = PressLetter(window, key.letter, key.sharers);
        });
        rows.push_back(row);
    }
    if (!dialog) return rows;
    const auto stays = escapeStays.find(name);
    LetterRow row{name, "Escape", stays == escapeStays.end() ? "closes" : "stays: " + stays->second, "not shown"};
    open([&](QWidget& window) {
        row.shown = PressEscape(window);
        if (stays != escapeStays.end() && row.shown == "stays") row.shown += ": " + stays->second;
    });
    rows.push_back(row);
    rows.push_back(EnterRow(name, open, enterOther));
    return rows;
}

}  // namespace testkit
