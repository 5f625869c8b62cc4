#pragma once
// The splash window: borderless, centred, the title and the copyright over a picture;
// its timer closes it three seconds after its load.
#include <QLabel>
#include <QTimer>
#include <QWidget>

class frmSplash : public QWidget {
public:
    frmSplash();

    QLabel* Image1;
    QLabel* lblTitle;
    QLabel* lblCopyRight;
    QTimer* Timer1;

private:
    void Form_Load();
    void Timer1_Timer();
};
