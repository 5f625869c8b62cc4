#pragma once
// Whether each caption of a form fits its control at the form's font: labels, check boxes,
// option buttons, push buttons, group titles and the chosen item of a drop-down list on
// every page, each a row (form, control, caption, the width it needs, the width it has). A label that wraps its text is
// left out. Header-only, so the test kit itself links no Qt.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include <set>
#include <string>
#include <vector>

#include "testkit/typing_sweep.h"

namespace testkit {

struct CaptionRow {
    std::string form;
    std::string control;
    std::string caption;
    int needed = 0;
    int width = 0;
};

namespace caption_detail {

inline QString Plain(QString text) {
    text.remove(QLatin1Char('&'));
    return text;
}

inline int Widest(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The width the control's caption needs and the width it has; needed 0 for none to check.
inline std::pair<int, int> Widths(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            label->text().contains(QLatin1Char('<')))
            return {0, 0};
        const int indent = label->indent() > 0 ? label->indent() : 0;
        return {Widest(label->fontMetrics(), Plain(label->text())) + indent + 2 * label->margin(),
                label->contentsRect().width()};
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* button = static_cast<QAbstractButton*>(w);
        if (button->text().isEmpty()) return {0, 0};
        return {button->sizeHint().width(), button->width()};
    }
    if (auto* push = qobject_cast<QPushButton*>(w)) {
        if (push->text().isEmpty()) return {0, 0};
        // The text and the least of the style's margins around it.
        return {Widest(push->fontMetrics(), Plain(push->text())) + 6, push->contentsRect().width()};
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (group->title().isEmpty()) return {0, 0};
        return {Widest(group->fontMetrics(), Plain(group->title())) + 16, group->width()};
    }
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        // A drop-down list's chosen item, with the style's frame and arrow around it.
        if (list->isEditable() || list->currentText().isEmpty()) return {0, 0};
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QSize text(list->fontMetrics().horizontalAdvance(list->currentText()), list->fontMetrics().height());
        return {list->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, list).width(), list->width()};
    }
    return {0, 0};
}

inline QString Caption(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* list = qobject_cast<QComboBox*>(w)) return list->currentText();
    return qobject_cast<QGroupBox*>(w)->title();
}

}  // namespace caption_detail

// Every caption of the form on every page.
inline std::vector<CaptionRow> CaptionsOf(const std::string& form, QWidget& window) {
    std::vector<CaptionRow> rows;
    std::set<QWidget*> done;
    ForEachPage(window, [&] {
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (done.count(w) || !w->isVisible() || w->window() != &window) continue;
            const auto [needed, width] = caption_detail::Widths(w);
            if (needed == 0) continue;
            done.insert(w);
            rows.push_back(
                {form, w->objectName().toStdString(), caption_detail::Caption(w).toStdString(), needed, width});
        }
    });
    return rows;
}

// Every text box of the form on every page that opens holding a text: the width that
// text needs in the box's line (with the box's own margins) and the width the line has.
inline std::vector<CaptionRow> OpeningTextsOf(const std::string& form, QWidget& window) {
    std::vector<CaptionRow> rows;
    std::set<QWidget*> done;
    ForEachPage(window, [&] {
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (done.count(w) || !w->isVisible() || w->window() != &window || !typing_detail::TakesText(w)) continue;
            QLineEdit* line = typing_detail::LineOf(w);
            if (line == nullptr || line->text().isEmpty()) continue;
            done.insert(w);
            const QMargins margins = line->textMargins();
            const int needed =
                line->fontMetrics().horizontalAdvance(line->text()) + margins.left() + margins.right() + 6;
            rows.push_back({form, w->objectName().toStdString(), line->text().toStdString(), needed, line->width()});
        }
    });
    return rows;
}

}  // namespace testkit
