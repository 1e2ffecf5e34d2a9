/*
 * Sets the whole application's look in one call: it switches to Qt's Fusion style, installs the
 * popup placement, then lays a palette and a style sheet on top. The palette and sheet are applied
 * after setStyle, so they sit over the Fusion look rather than under it. On the false path nothing
 * at all is changed, not even the popup placement.
 */
#include "gui/app/style.h"

#include "gui/app/popupplacement.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

bool applyStyle(QApplication &app)
{
    // QStyleFactory::create returns null when no style by that name is available on this platform;
    // the function then leaves the current style in place.
    QStyle *fusion = QStyleFactory::create(u"Fusion"_s);
    if (!fusion)
        return false;
    app.setStyle(fusion);
    // The popup placement is installed only when Fusion was found.
    installPopupPlacement(app);
    // Each role set below without a colour group applies to every group (active, inactive,
    // disabled).
    QPalette p;
    const QColor slate(0xe6, 0xea, 0xef);
    const QColor slateDark(0x5d, 0x6d, 0x7e);
    p.setColor(QPalette::Window, slate);
    p.setColor(QPalette::WindowText, QColor(0x1f, 0x29, 0x33));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xf2, 0xf4, 0xf7));
    p.setColor(QPalette::Text, QColor(0x1f, 0x29, 0x33));
    p.setColor(QPalette::Button, QColor(0xd5, 0xdb, 0xe2));
    p.setColor(QPalette::ButtonText, QColor(0x1f, 0x29, 0x33));
    p.setColor(QPalette::Highlight, slateDark);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    // These disabled-group entries must come after the all-group calls above, which would
    // otherwise overwrite them with the normal text colours.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9a, 0xa3, 0xad));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9a, 0xa3, 0xad));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9a, 0xa3, 0xad));
    app.setPalette(p);
    // The focus rule keeps the button the same size: the plain 1 px border plus 4 px and 12 px of
    // padding gives 5 and 13; the 2 px focus border plus 3 px and 11 px also gives 5 and 13.
    app.setStyleSheet(u"QPushButton { padding: 4px 12px; border-radius: 3px; border: 1px solid #8a96a3;"
                      " background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #f3f5f8, stop:1 #d3d9e0); }"
                      "QPushButton:hover { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #ffffff, stop:1 #dfe5ec); }"
                      "QPushButton:pressed { background: #c3cbd4; }"
                      "QPushButton:disabled { color: #9aa3ad; }"
                      // The button with the keyboard: a blue 2 px border, the
                      // same total width as the plain 1 px border and 1 px of padding.
                      "QPushButton:focus { border: 2px solid #2b8cc4; padding: 3px 11px; }"
                      "QLineEdit, QComboBox, QSpinBox, QDateEdit { padding: 2px 4px; border: 1px solid #9aa6b2; border-radius: 2px; background: white; }"
                      "QLineEdit:focus, QComboBox:focus { border: 1px solid #4a6a8a; }"
                      // A list drops below its box, its chosen line dark with white text.
                      "QComboBox { combobox-popup: 0; }"
                      "QComboBox QAbstractItemView { background: white; color: #1f2933;"
                      " selection-background-color: #4a6a8a; selection-color: white; }"
                      "QGroupBox { font-weight: bold; border: 1px solid #aab4bf; border-radius: 3px; margin-top: 10px; }"
                      "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"_s);
    return true;
}

} // namespace vellamar::gui
