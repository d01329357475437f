#include "forms/form.h"
#include "forms/services.h"
#include "game/frmjoc.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("garbivolta"));
    QApplication::setDesktopFileName(QStringLiteral("cat.orvalleda.garbivolta"));
    forms::Runtime runtime;
    return forms::run<frmJoc>();
}
