#pragma once
// The explorer's main window. For now an empty window titled with the application title;
// closing it ends the program.
#include <QMainWindow>

class frmMain : public QMainWindow {
public:
    frmMain();

    // Its load: makes itself visible.
    void Form_Load();

    // Restored when minimised and brought to the front (another start asked for it).
    void BringForward();

protected:
    void closeEvent(QCloseEvent* event) override;
};
