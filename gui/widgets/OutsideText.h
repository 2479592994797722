#pragma once

#include <QtCore/QString>
#include <QtWidgets/QLabel>

class QFontMetrics;

// Texts that come from outside (names, numbers and texts of the PBX, SIP and
// chat peers): shown without the bidirectional controls that would let them
// reorder what follows, and elided to the space they have so that none sizes
// a window. The whole text stays readable in the tooltip and accessible name.
namespace OutsideText
{
// The text without the embedding, override and isolate controls
// (U+202A-U+202E, U+2066-U+2069).
QString withoutBidiControls(const QString &text);
// The text without those controls, with its line breaks (U+000A, U+000D,
// U+2028, U+2029...) and other control characters turned into blanks, one
// blank for a run of them.
QString clean(const QString &text);
// Cleaned line by line: the text's own "\n" line breaks stay (a message
// composed around outside parts that were cleaned themselves).
QString cleanLines(const QString &text);
// The cleaned text elided to width ("..." where it is cut).
QString elided(const QString &text, const QFontMetrics &metrics, int width, Qt::TextElideMode mode = Qt::ElideRight);
// Shows the cleaned text in label, with the whole of it in the tooltip and
// the accessible name. A label that is an OutsideTextLabel elides it.
void show(QLabel *label, const QString &text);
// The same with the text's own "\n" line breaks kept.
void showLines(QLabel *label, const QString &text);
} // namespace OutsideText

// A plain-text label whose text never widens its layout: it asks for at most
// a few dozen characters' width, accepts being narrower and paints what does
// not fit elided. With word wrap on it breaks lines at word boundaries into
// the height it has and elides the last of them. text() keeps the whole
// text; shownText() is what is painted.
class OutsideTextLabel : public QLabel
{
    Q_OBJECT
public:
    explicit OutsideTextLabel(QWidget *parent = nullptr);

    void setElideMode(Qt::TextElideMode mode);
    // A wrapped text ending with `end` (a caller's number) keeps it whole:
    // what does not fit is cut from the text before it.
    void setKeptEnd(const QString &end);
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;

    QString elidedLast(const QString &rest, const QFontMetrics &metrics, int width) const;

    Qt::TextElideMode m_mode = Qt::ElideRight;
    QString m_keptEnd;
};
