/*
 * Builds the stay windows' standard widgets. Each one is parented to the given widget, so it is
 * freed together with that parent. Fonts are sized in pixels on a copy of the widget's own font.
 */
#include "gui/stays/staywidgets.h"

#include <QFont>
#include <QBoxLayout>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>

namespace vellamar::gui {

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(13);
    l->setFont(f);
    return l;
}

QLabel *valueLabel(const QString &objectName, const QString &text, QWidget *parent, int pixelSize, bool bold)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

QPushButton *button(const QString &objectName, const QString &text, QWidget *parent, bool takesFocus)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setMinimumSize(140, 38);
    // autoDefault lets Enter press a focused button; without takesFocus the button also gets no
    // focus policy, so it is mouse-only.
    b->setAutoDefault(takesFocus);
    if (!takesFocus)
        b->setFocusPolicy(Qt::NoFocus);
    return b;
}

ReturnAndAction returnAndAction(QDialog *window, QBoxLayout *layout, QWidget *parent, const QString &retornarName,
                                const QString &actionName, const QString &actionText)
{
    ReturnAndAction r;
    r.retornar = button(retornarName, QStringLiteral("Retornar"), parent);
    r.action = button(actionName, actionText, parent);
    auto *row = new QHBoxLayout;
    row->addWidget(r.retornar);
    row->addStretch();
    row->addWidget(r.action);
    layout->addLayout(row);
    // Connected to the window's reject, so Retornar closes the window with a rejected result.
    QObject::connect(r.retornar, &QPushButton::clicked, window, &QDialog::reject);
    return r;
}

QFont fixedFont(int pixelSize)
{
    // The Monospace hint makes any fallback font fixed-width too, which keeps padded columns
    // aligned.
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(pixelSize);
    return f;
}

} // namespace vellamar::gui
