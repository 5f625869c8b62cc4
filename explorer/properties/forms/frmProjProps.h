#pragma once
// The project properties dialog on Qt: six tab pages of widgets named as the model's
// controls, drawn from the model after every event and handing every click, key, text and
// change of focus to the model.
#include <QDialog>

#include <map>
#include <string>

#include "explorer/properties/ProjProps.h"

class QTabWidget;
class QTableWidget;

class frmProjProps : public QDialog, public Properties::ProjProps {
public:
    frmProjProps();

    // Form_Load with the members set, then the widgets drawn.
    void Load();
    // Draws every widget from the model.
    void Sync();
    QWidget* Widget(const std::string& name) const;
    QTabWidget* tabPropsWidget = nullptr;
    QTabWidget* tabDivSpecsWidget = nullptr;
    QTableWidget* grdCycleWidget = nullptr;

protected:
    void Redraw() override { Sync(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Build();
    void BuildGeneralMaster(QWidget* page);
    void BuildGeneralJob(QWidget* page);
    void BuildSchedule(QWidget* page);
    void BuildSpecifiers(QWidget* page);
    void BuildOptions(QWidget* page);
    template <class W>
    W* Add(QWidget* parent, const std::string& name, int left, int top, int width, int height);
    void AddCaptioned(QWidget* parent, const std::string& name, int left, int top, int labelWidth, int width,
                      bool combo, bool editable);
    void Wire(QWidget* widget, const std::string& name);
    void ButtonClicked(const std::string& name);
    // After an event: the dialog hides when the model says so, else it is drawn again.
    void After();
    void SyncWidget(const std::string& name, QWidget* widget, const Properties::Control& control);
    void SyncGrid();

    std::map<std::string, QWidget*> widgets_;
    std::map<QObject*, std::string> names_;
    bool syncing_ = false;
};
