#include "gui/app/popupplacement.h"

#include "gui/app/serverposition.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace vellamar::gui {

namespace {

class PopupPlacement : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The list of a combo box is a popup window whose parent is the box;
        // Qt has already placed it from its own idea of the box's window.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *popup = static_cast<QWidget *>(watched);
            auto *combo = popup->isWindow() ? qobject_cast<QComboBox *>(popup->parentWidget()) : nullptr;
            if (combo) {
                const QWidget *window = combo->window();
                if (const auto real = serverPosition(window)) {
                    const QPoint believed = window->mapToGlobal(QPoint(0, 0));
                    if (*real != believed)
                        popup->move(popup->pos() + (*real - believed));
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void installPopupPlacement(QApplication &app)
{
    // Once per application: a second watcher would move each list twice.
    static const char *const name = "vellamarPopupPlacement";
    if (app.findChild<QObject *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
        return;
    auto *watcher = new PopupPlacement(&app);
    watcher->setObjectName(QString::fromLatin1(name));
    app.installEventFilter(watcher);
}

} // namespace vellamar::gui
