/*
 * Works out font sizes, loads style sheets and formats call times for the line widgets.
 * fontSizes() picks the pair of sizes, which readStyleSheet() then writes into the sheet's
 * placeholders.
 */
#include "LineWidgetStyle.h"

#include <QtCore/QFile>
#include <QtCore/QTime>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

LineWidgetStyle::FontSizes LineWidgetStyle::fontSizes(bool accessibleLayout)
{
    if (!accessibleLayout)
        return {QStringLiteral("14pt"), QStringLiteral("12pt"), -1};
    return fontSizesForWidth(defaultScreenWidth());
}

// The widest matching limit wins: 1366 pixels miss 1400 and get 18pt and 16pt, row 2. A width of
// 0, meaning no screen, falls through to the smallest pair.
LineWidgetStyle::FontSizes LineWidgetStyle::fontSizesForWidth(int screenWidth)
{
    if (screenWidth >= 1600)
        return {QStringLiteral("28pt"), QStringLiteral("24pt"), 0};
    if (screenWidth >= 1400)
        return {QStringLiteral("22pt"), QStringLiteral("19pt"), 1};
    if (screenWidth >= 1280)
        return {QStringLiteral("18pt"), QStringLiteral("16pt"), 2};
    return {QStringLiteral("16pt"), QStringLiteral("14pt"), 3};
}

int LineWidgetStyle::defaultScreenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    // QRect::right() is left + width - 1, hence the + 1.
    const QRect geometry = screen->geometry();
    return geometry.right() - geometry.left() + 1;
}

QString LineWidgetStyle::readStyleSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // fromLatin1 on a bare pointer stops at the first NUL byte.
    const QByteArray data = file.readAll();
    return QString::fromLatin1(data.constData());
}

// An unreadable file yields an empty text, on which the replacements do nothing.
QString LineWidgetStyle::readStyleSheet(const QString &path, const FontSizes &sizes)
{
    return readStyleSheet(path)
        .replace(QLatin1String("%F"), sizes.large, Qt::CaseSensitive)
        .replace(QLatin1String("%S"), sizes.small, Qt::CaseSensitive);
}

// 3725 gives "01:02:05", and -1 wraps back to "23:59:59".
QString LineWidgetStyle::durationText(int seconds)
{
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
}
