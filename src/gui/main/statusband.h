// The black status band under the ribbon: the logo at its left end, the
// reception bell at its right end and the cash status line between them.
// The line is drawn centred in the room the two pictures leave and elided
// when it does not fit, so it never runs over them, and the band never
// makes the window wider than the pictures need.
#pragma once

#include <QLabel>

namespace vellamar::gui {

class StatusBand : public QLabel
{
    Q_OBJECT
public:
    explicit StatusBand(QWidget *parent = nullptr);

    // The pictures at either end (they bound the text).
    void setEnds(QWidget *left, QWidget *right);

    // Where the line is drawn, and the line as drawn (elided when narrow).
    QRect textRect() const;
    QString shownText() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
};

} // namespace vellamar::gui
