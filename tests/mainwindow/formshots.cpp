// Shows the main window form on a bare window in one language and text size,
// for the screenshots a person looks at: formshots it|en|es 0|1 TITLE [lines]
// ("lines" colours the line buttons as four lines in different states would).
#include "ui_wdgZeltronaPhone.h"

#include <QtCore/QTranslator>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4 && !(argc == 5 && qstrcmp(argv[4], "lines") == 0))
        return 2;
    for (const char *font : {":/fonts/roboto", ":/fonts/roboto-light", ":/fonts/roboto-bold"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    const QString language = QString::fromLatin1(argv[1]);
    QTranslator translator;
    if (language != QLatin1String("it")) {
        const QString file = language == QLatin1String("en") ? QStringLiteral(":/languages/english.qm")
                                                             : QStringLiteral(":/languages/spanish.qm");
        if (!translator.load(file))
            return 3;
        app.installTranslator(&translator);
    }
    QMainWindow window;
    if (qstrcmp(argv[2], "1") == 0)
        window.setProperty("incrsize", 1);
    Ui::wdgZeltronaPhone ui;
    ui.setupUi(&window);
    window.setWindowTitle(QString::fromLocal8Bit(argv[3]));
    if (argc == 5) {
        const char *const states[] = {"inprogress", "ringing0", "onhold", ""};
        QPushButton *const buttons[] = {ui.btnLine1, ui.btnLine2, ui.btnLine3, ui.btnLine4};
        for (int i = 0; i < 4; ++i) {
            if (*states[i])
                buttons[i]->setProperty("status", QLatin1String(states[i]));
            buttons[i]->setProperty("current", QLatin1String(i == 0 ? "1" : "0"));
        }
        ui.wdgLines->setStyleSheet(ui.wdgLines->styleSheet());
    }
    window.show();
    return app.exec();
}
