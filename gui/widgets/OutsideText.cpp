/*
 * Prepares text for labels and paints it shortened to the space there is. The OutsideText
 * functions strip direction controls and line breaks, then set the result as text, tool tip and
 * accessible name. OutsideTextLabel keeps that whole text and works out a shortened form at each
 * paint, so resizing needs no new text and the tool tip still shows what was cut.
 */
#include "OutsideText.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QStyle>

namespace
{
// Covers the embeddings and overrides U+202A to U+202E and the isolates U+2066 to U+2069, which
// can reorder the text around them. The plain marks U+200E and U+200F are outside both ranges and
// stay.
bool isBidiControl(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069);
}

// Line breaks and the other control characters: a name with them would take
// more lines than its label has.
bool isBreakOrControl(QChar c)
{
    const ushort u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
}

// A wide enough share of a line for a name or a number; longer texts elide.
constexpr int preferredCharacters = 28;
constexpr int minimumCharacters = 4;
} // namespace

QString OutsideText::withoutBidiControls(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (!isBidiControl(c))
            clean.append(c);
    }
    return clean;
}

// Only runs of control characters collapse: "A", CR, LF, tab, "B" becomes "A B", but a real space
// after a line break is kept as a second blank.
QString OutsideText::clean(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        // Skipped before the blank flag is touched, so a direction control inside a run of breaks
        // does not split it into two blanks.
        if (isBidiControl(c))
            continue;
        if (isBreakOrControl(c)) {
            // "\r\n" and the like become one blank.
            if (!blank)
                clean.append(QLatin1Char(' '));
            blank = true;
            continue;
        }
        blank = false;
        clean.append(c);
    }
    return clean;
}

QString OutsideText::cleanLines(const QString &text)
{
    // Split first, because clean() would turn the line feeds into blanks. A CR before a line feed
    // ends up as a blank at the end of its line.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = clean(line);
    return lines.join(QLatin1Char('\n'));
}

QString OutsideText::elided(const QString &text, const QFontMetrics &metrics, int width, Qt::TextElideMode mode)
{
    // Cleaned before measuring, so the width is that of the characters shown; a negative width
    // counts as 0.
    return metrics.elidedText(clean(text), mode, qMax(0, width));
}

namespace
{
void showCleaned(QLabel *label, const QString &clean)
{
    label->setText(clean);
    label->setToolTip(clean);
    label->setAccessibleName(clean);
}
} // namespace

void OutsideText::show(QLabel *label, const QString &text)
{
    showCleaned(label, clean(text));
}

void OutsideText::showLines(QLabel *label, const QString &text)
{
    showCleaned(label, cleanLines(text));
}

OutsideTextLabel::OutsideTextLabel(QWidget *parent)
    : QLabel(parent)
{
    // Keeps QLabel from reading markup in the text as rich text.
    setTextFormat(Qt::PlainText);
}

void OutsideTextLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    update();
}

// The end takes effect only while the text really ends with it; otherwise the normal elide mode
// applies.
void OutsideTextLabel::setKeptEnd(const QString &end)
{
    m_keptEnd = end;
    update();
}

// Shortens the part before the kept end and appends that end whole: with 100 pixels and an end 30
// wide, the head gets 70. The head is cut on its right whatever the elide mode, so the ellipsis
// stands next to the end.
QString OutsideTextLabel::elidedLast(const QString &rest, const QFontMetrics &metrics, int width) const
{
    if (m_keptEnd.isEmpty() || !rest.endsWith(m_keptEnd) || metrics.horizontalAdvance(rest) <= width)
        return metrics.elidedText(rest, m_mode, width);
    const int endWidth = metrics.horizontalAdvance(m_keptEnd);
    // No room is left for any head, so the text is elided as a whole, end included.
    if (endWidth >= width)
        return metrics.elidedText(rest, m_mode, width);
    const QString head = rest.chopped(m_keptEnd.size());
    return metrics.elidedText(head, Qt::ElideRight, width - endWidth) + m_keptEnd;
}

// The area for the text: the contents less the margin, and less a positive indent on the side the
// text is aligned to. The alignment is resolved for right-to-left layouts first, so the indent
// moves to the side seen on screen.
QRect OutsideTextLabel::textRect() const
{
    const int m = margin();
    QRect r = contentsRect().adjusted(m, m, -m, -m);
    const int shift = indent() > 0 ? indent() : 0;
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (align & Qt::AlignLeft)
        r.setLeft(r.left() + shift);
    else if (align & Qt::AlignRight)
        r.setRight(r.right() - shift);
    return r;
}

// Returns text() unchanged when it fits on one line without wrapping, which paintEvent() relies
// on. With wrapping, a height of 40 and a line spacing of 16 allow 2 lines; at least one is used
// even if the label is lower.
QString OutsideTextLabel::shownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int width = textRect().width();
    if (!wordWrap())
        return elidedLast(text(), metrics, width);
    // Wrapped at word boundaries into the lines the label's height holds;
    // the last one elides what is left.
    const int maxLines = qMax(1, textRect().height() / qMax(1, metrics.lineSpacing()));
    QStringList lines;
    const QStringList paragraphs = text().split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The line has no extent until its width is set, so this precedes the reads of its
            // start and length.
            line.setLineWidth(width);
            if (lines.size() == maxLines - 1) {
                // Takes the whole rest of the paragraph, not just this line, so that the ellipsis
                // shows that text was cut.
                lines << elidedLast(paragraph.mid(line.textStart()), metrics, width);
                break;
            }
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            lines << QString();
        if (lines.size() >= maxLines)
            break;
    }
    return lines.join(QLatin1Char('\n'));
}

// Caps the wanted width so that a long text does not widen the layout: at an average of 7 pixels a
// character, 28 characters ask for at most 196. Wrapped labels keep QLabel's own hint.
QSize OutsideTextLabel::sizeHint() const
{
    if (wordWrap())
        return QLabel::sizeHint();
    const QSize full = QLabel::sizeHint();
    return QSize(qMin(full.width(), fontMetrics().averageCharWidth() * preferredCharacters), full.height());
}

// Lets a layout squeeze the label to about four characters, since the painting elides the rest.
QSize OutsideTextLabel::minimumSizeHint() const
{
    if (wordWrap())
        return QLabel::minimumSizeHint();
    const QSize full = QLabel::minimumSizeHint();
    return QSize(qMin(full.width(), fontMetrics().averageCharWidth() * minimumCharacters), full.height());
}

void OutsideTextLabel::paintEvent(QPaintEvent *event)
{
    const QString shown = shownText();
    // Nothing was shortened or wrapped, so QLabel can paint as usual.
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    // Paints the short form without setText(), which would replace the full text and ask for
    // another repaint. The frame has to be drawn here because QLabel's painting is bypassed.
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter,
                          textRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(),
                          isEnabled(),
                          shown,
                          foregroundRole());
}
