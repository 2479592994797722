#pragma once

#include <QtCore/QString>

// What the call line widgets share in looks: the font sizes of the layout for
// visually impaired users, the style-sheet resources and the call timer's text.
class LineWidgetStyle
{
public:
    struct FontSizes {
        QString large; // replaces "%F"
        QString small; // replaces "%S"
        int row; // 0 for 1600 pixels or more, 1, 2, 3 for narrower screens
    };

    // "14pt" and "12pt" (row -1) off the accessible layout; by screen width on it.
    static FontSizes fontSizes(bool accessibleLayout);
    static FontSizes fontSizesForWidth(int screenWidth);
    // Width of the default screen, 0 when there is none.
    static int defaultScreenWidth();

    // A style-sheet resource as text up to its first NUL byte, "%F" and then
    // "%S" replaced; an empty text when it cannot be read.
    static QString readStyleSheet(const QString &path, const FontSizes &sizes);
    static QString readStyleSheet(const QString &path);

    // Midnight plus the seconds as "hh:mm:ss"; a day or more wraps round.
    static QString durationText(int seconds);
};
