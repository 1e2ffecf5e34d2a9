/*
 * Tells the operator the write's outcome is unknown, settles it under a wait cursor, then shows
 * and returns what the settling found.
 */
#include "gui/app/indoubtnotice.h"

#include "gui/app/prompts.h"

#include <QApplication>
#include <QCursor>

namespace vellamar::gui {

Settled avisarResultadoIncerto(Database &db, const InDoubtWrite &write, QWidget *parent)
{
    informar(write.unknown, parent);
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const Settled s = settleInDoubt(db, write);
    QApplication::restoreOverrideCursor();
    informar(s.message, parent);
    return s;
}

} // namespace vellamar::gui
