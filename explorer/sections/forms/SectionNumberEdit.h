#pragma once
// The masked edit box of a section number: "#" takes a digit, every other mask character
// stands as it is, an empty place shows "_". Its text is the shown text, places included.
#include <QComboBox>
#include <QLineEdit>

#include "explorer/projects/SectionNumbers.h"

class SectionNumberEdit : public QLineEdit, public Lib::SectionNumberBox {
public:
    explicit SectionNumberEdit(QWidget* parent) : QLineEdit(parent) {}

    std::string Mask() const override { return mask_; }
    // vb::Error 380 when the text held does not fit the new mask.
    void SetMask(const std::string& mask) override;
    void SetMaxLength(int length) override { setMaxLength(length); }
    std::string Text() const override;
    // vb::Error 380 when the text does not fit the mask.
    void SetText(const std::string& text) override;
    void SelectAll() override { selectAll(); }

private:
    std::string mask_;
};

// The level list of a section number dialog as the level procedure reads it.
class SectionLevelCombo : public Lib::SectionLevelBox {
public:
    explicit SectionLevelCombo(const QComboBox& box) : box_(box) {}
    int ListIndex() const override { return box_.currentIndex(); }

private:
    const QComboBox& box_;
};
