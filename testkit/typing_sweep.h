#pragma once
// A person's keys in every text box of a form: each enabled, visible box (line edit,
// multi-line box, editable combo, spin box, a grid's cell editor) on every page is clicked so that it takes the
// focus as a click gives it, then keys are typed one by one, End, more keys and Backspace,
// with the event loop running between keys as it does for a person. The text the box shows
// must be what those keys make of the text and caret the click left, under the box's rule.
// Header-only, so the test kit itself links no Qt.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testkit {

// What a box takes of the keys by its rule.
enum class Takes {
    Typed,   // every key as typed
    Upper,   // letters upper-cased
    Digits,  // digits only; a spin box's, up to its highest value
};

// A box whose rule is not "every key as typed": its rule, or why it takes no typing.
struct TypingRule {
    std::string form;
    std::string control;
    Takes takes = Takes::Typed;
    std::string noTyping = {};  // the reason, for a box that takes no typing
};

// One row of the sweep: form, box, the text expected and the text shown.
struct TypingRow {
    std::string form;
    std::string control;
    std::string expected;
    std::string shown;
    std::string reason = {};  // set for a box left out, with why
};

namespace typing_detail {

inline void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The line edit inside a box that has one (combo, spin box), else the box's own.
inline QLineEdit* LineOf(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit;
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(box)) return box->findChild<QLineEdit*>();
    return nullptr;
}

inline bool TakesText(QWidget* w) {
    if (qobject_cast<QLineEdit*>(w))
        return !qobject_cast<QComboBox*>(w->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->isEditable();
    return qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
}

inline bool ReadOnly(QWidget* w) {
    if (QLineEdit* line = LineOf(w)) return line->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(w)) return rich->isReadOnly();
    return false;
}

inline QString TextOf(QWidget* w) {
    if (QLineEdit* line = LineOf(w)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(w)) return rich->toPlainText();
    return {};
}

// The text, caret and selection a box shows, and what the keys do to them.
struct Caret {
    QString text;
    int position = 0;
    int anchor = 0;
    int maxLength = 32767;
    bool multiLine = false;
    // A spin box's highest value: a key that would make the number higher is refused.
    std::optional<int> highest;

    static Caret Of(QWidget* w) {
        Caret caret;
        caret.text = TextOf(w);
        if (QLineEdit* line = LineOf(w)) {
            caret.position = line->cursorPosition();
            caret.anchor = line->hasSelectedText() ? line->selectionStart() : caret.position;
            if (line->hasSelectedText() && caret.anchor == caret.position)
                caret.anchor = caret.position + static_cast<int>(line->selectedText().size());
            caret.maxLength = line->maxLength();
            if (auto* spin = qobject_cast<QSpinBox*>(w)) caret.highest = spin->maximum();
        } else {
            const QTextCursor cursor = qobject_cast<QPlainTextEdit*>(w) ? qobject_cast<QPlainTextEdit*>(w)->textCursor()
                                                                        : qobject_cast<QTextEdit*>(w)->textCursor();
            caret.position = cursor.position();
            caret.anchor = cursor.anchor();
            caret.multiLine = true;
        }
        return caret;
    }
    bool DropSelection() {
        if (anchor == position) return false;
        const int from = std::min(anchor, position);
        text.remove(from, std::abs(anchor - position));
        position = anchor = from;
        return true;
    }
    void Type(QChar c) {
        DropSelection();
        if (text.size() >= maxLength) return;
        QString typed = text;
        typed.insert(position, c);
        if (highest && typed.toLongLong() > *highest) return;
        text = typed;
        anchor = ++position;
    }
    void End() {
        int end = static_cast<int>(text.size());
        if (multiLine && text.indexOf(QLatin1Char('\n'), position) >= 0)
            end = text.indexOf(QLatin1Char('\n'), position);
        position = anchor = end;
    }
    void Backspace() {
        if (DropSelection() || position == 0) return;
        text.remove(--position, 1);
        anchor = position;
    }
};

inline QString Taken(const QString& keys, Takes takes) {
    QString taken;
    for (const QChar c : keys) {
        if (takes == Takes::Digits && !c.isDigit()) continue;
        taken += takes == Takes::Upper ? c.toUpper() : c;
    }
    return taken;
}

inline void Keys(const QString& keys) {
    for (const QChar c : keys) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) return;
        QTest::keyClick(focus, c.toLatin1());
        Settle();
    }
}

inline void Key(Qt::Key key) {
    if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, key);
    Settle();
}

inline QWidget* ClickTarget(QWidget* box) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->viewport();
    if (auto* rich = qobject_cast<QTextEdit*>(box)) return rich->viewport();
    if (QLineEdit* line = LineOf(box)) return line;
    return box;
}

inline bool Within(QWidget* widget, QWidget* box) {
    for (QWidget* at = widget; at != nullptr; at = at->parentWidget())
        if (at == box) return true;
    return false;
}

inline const TypingRule* RuleOf(const std::vector<TypingRule>& rules, const std::string& form,
                                const std::string& control) {
    for (const TypingRule& rule : rules)
        if (rule.form == form && rule.control == control) return &rule;
    return nullptr;
}

}  // namespace typing_detail

// The keys of the sweep: typed after the click, then End, the second keys and Backspace.
inline constexpr const char* kFirstKeys = "Ab1";
inline constexpr const char* kMoreKeys = "x9";

// Types the sweep's keys into the box that has the focus and gives its row.
inline TypingRow TypeIntoFocused(const std::string& form, const std::string& name, QWidget* box, Takes takes) {
    using namespace typing_detail;
    if (!Within(QApplication::focusWidget(), box)) {
        const QWidget* focus = QApplication::focusWidget();
        return {form, name, "(the focus)",
                "no focus; it is on " + (focus ? focus->objectName().toStdString() : "nothing")};
    }
    Caret caret = Caret::Of(box);
    for (const QChar c : Taken(QString::fromLatin1(kFirstKeys), takes)) caret.Type(c);
    caret.End();
    for (const QChar c : Taken(QString::fromLatin1(kMoreKeys), takes)) caret.Type(c);
    caret.Backspace();
    Keys(QString::fromLatin1(kFirstKeys));
    Key(Qt::Key_End);
    Keys(QString::fromLatin1(kMoreKeys));
    Key(Qt::Key_Backspace);
    return {form, name, caret.text.toStdString(), TextOf(box).toStdString()};
}

// Clicks the box, types, and gives its row.
inline TypingRow TypeInto(const std::string& form, QWidget* box, const std::vector<TypingRule>& rules) {
    using namespace typing_detail;
    const std::string name = box->objectName().toStdString();
    const TypingRule* rule = RuleOf(rules, form, name);
    if (rule != nullptr && !rule->noTyping.empty()) return {form, name, {}, {}, rule->noTyping};
    QWidget* target = ClickTarget(box);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    Settle();
    return TypeIntoFocused(form, name, box, rule != nullptr ? rule->takes : Takes::Typed);
}

// Double-clicks the grid's first cell, as a person opens a cell for typing, and types into
// the box that the double-click gave the focus: the grid's cell editor. Its row is named
// for the grid and the editor.
inline TypingRow TypeIntoCell(const std::string& form, QAbstractItemView* grid, const std::vector<TypingRule>& rules,
                              std::set<QWidget*>& done) {
    using namespace typing_detail;
    const std::string name = grid->objectName().toStdString();
    const TypingRule* rule = RuleOf(rules, form, name);
    if (rule != nullptr && !rule->noTyping.empty()) return {form, name, {}, {}, rule->noTyping};
    const QModelIndex first = grid->model() != nullptr ? grid->model()->index(0, 0) : QModelIndex();
    if (!first.isValid()) return {form, name, "(a cell)", "the grid has no cell"};
    // A double-click as the window system gives it: press and release, then the second
    // press as a double-click, and its release.
    const QPoint at = grid->visualRect(first).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    Settle();
    QWidget* editor = QApplication::focusWidget();
    while (editor != nullptr && !TakesText(editor)) editor = editor->parentWidget();
    if (editor == nullptr || editor == grid)
        return {form, name, "(a cell editor)", "a double-click on a cell gave no text box the focus"};
    done.insert(editor);
    return TypeIntoFocused(form, name + " cell: " + editor->objectName().toStdString(), editor,
                           rule != nullptr ? rule->takes : Takes::Typed);
}

// Runs `visit` on the form as it shows, then again with each page of each tab control
// chosen by a click on its tab (pages inside pages too).
template <class Visit>
void ForEachPage(QWidget& window, Visit visit, std::set<QTabWidget*>& tabsDone) {
    visit();
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (tabsDone.count(tabs) || !tabs->isVisible()) continue;
        tabsDone.insert(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i)) continue;
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
            typing_detail::Settle();
            ForEachPage(window, visit, tabsDone);
        }
    }
}

template <class Visit>
void ForEachPage(QWidget& window, Visit visit) {
    std::set<QTabWidget*> tabsDone;
    ForEachPage(window, visit, tabsDone);
}

// Every text box of the form on every page.
inline std::vector<TypingRow> SweepForm(const std::string& form, QWidget& window,
                                        const std::vector<TypingRule>& rules) {
    using namespace typing_detail;
    std::vector<TypingRow> rows;
    std::set<QWidget*> done;
    ForEachPage(window, [&] {
        for (QWidget* box : window.findChildren<QWidget*>()) {
            if (done.count(box) || !box->isVisible() || !box->isEnabled() || box->window() != &window) continue;
            if (auto* grid = qobject_cast<QTableView*>(box)) {
                done.insert(box);
                rows.push_back(TypeIntoCell(form, grid, rules, done));
                continue;
            }
            if (!TakesText(box) || ReadOnly(box)) continue;
            done.insert(box);
            rows.push_back(TypeInto(form, box, rules));
        }
    });
    return rows;
}

}  // namespace testkit
