/*
 * Draws a label's text centred in the space left between two optional end widgets set by
 * setEnds(), elided at the right when it does not fit; the size hints add the layout's width and a
 * gap on each side.
 */
#include "gui/main/statusband.h"

#include <QLayout>
#include <QPainter>

namespace vellamar::gui {

namespace {
constexpr int TextGap = 10; // between the line and either picture
}

StatusBand::StatusBand(QWidget *parent) : QLabel(parent) {}

void StatusBand::setEnds(QWidget *left, QWidget *right)
{
    m_left = left;
    m_right = right;
    update();
}

QRect StatusBand::textRect() const
{
    QRect r = contentsRect();
    if (m_left && m_left->isVisibleTo(this))
        r.setLeft(qMax(r.left(), m_left->geometry().right() + 1 + TextGap));
    if (m_right && m_right->isVisibleTo(this))
        r.setRight(qMin(r.right(), m_right->geometry().left() - 1 - TextGap));
    return r.width() > 0 ? r : QRect(r.topLeft(), QSize(0, r.height()));
}

QString StatusBand::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
}

QSize StatusBand::minimumSizeHint() const
{
    // The pictures and their margins; the line gives way.
    const QSize fromLayout = layout() ? layout()->minimumSize() : QSize();
    // No text width is added, so the band can shrink until the text is elided away.
    return QSize(fromLayout.width() + 2 * TextGap, QLabel::minimumSizeHint().height());
}

QSize StatusBand::sizeHint() const
{
    const QSize full = QLabel::sizeHint();
    const QSize fromLayout = layout() ? layout()->sizeHint() : QSize();
    // The preferred width holds the whole text unelided.
    return QSize(fromLayout.width() + 2 * TextGap + fontMetrics().horizontalAdvance(text()),
                 qMax(full.height(), fromLayout.height()));
}

void StatusBand::paintEvent(QPaintEvent *event)
{
    // QFrame's paint draws only the frame, so QLabel's own text drawing is skipped and the text is
    // drawn here within textRect().
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(textRect(), Qt::AlignCenter, shownText());
}

} // namespace vellamar::gui
