/*
 * Asks the X server where a window's client area stands instead of trusting Qt's stored position;
 * built without XCB support it returns empty.
 */
#include "gui/app/serverposition.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef VELLAMAR_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

std::optional<QPoint> serverPosition(const QWidget *window)
{
#ifdef VELLAMAR_HAVE_XCB
    // Only a shown top-level window with a native handle under the xcb platform can be asked.
    if (!window || !window->isWindow() || !window->isVisible() || !window->windowHandle()
        || QGuiApplication::platformName() != u"xcb"_s)
        return std::nullopt;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const auto win = static_cast<xcb_window_t>(window->windowHandle()->winId());
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!win || !screen)
        return std::nullopt;
    // Translating the window's origin to the root window gives its screen position in device
    // pixels.
    xcb_translate_coordinates_reply_t *reply =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, win, screen->root, 0, 0), nullptr);
    if (!reply)
        return std::nullopt;
    const qreal ratio = window->windowHandle()->devicePixelRatio();
    // Divided by the device pixel ratio into Qt's coordinates: 300 at ratio 2 becomes 150.
    const QPoint at(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
    // The reply is allocated by xcb and freed by the caller.
    std::free(reply);
    return at;
#else
    Q_UNUSED(window);
    return std::nullopt;
#endif
}

} // namespace vellamar::gui
