// "Backup" and "Restaurar", opened from the ribbon, and the day's automatic
// backup made after the first login.
#include "gui/main/formprincipal.h"

#include "core/app/clock.h"

#include "core/access/accesslevel.h"
#include "core/backup/backup.h"
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/main/liveboard.h"
#include "gui/backup/formbackup.h"
#include "gui/app/prompts.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

bool TFormPrincipal::refusedWithoutFullAccess(const QString &what)
{
    try {
        requireFullAccessFor(m_db, what);
        return false;
    } catch (const Refusal &r) {
        informar(r.message(), this);
        return true;
    }
}

bool &TFormPrincipal::automaticBackupEnabled()
{
    static bool enabled = true;
    return enabled;
}

void TFormPrincipal::startAutomaticBackup()
{
    const QString home = session().home;
    if (!automaticBackupEnabled() || home.isEmpty() || m_autoBackup || !automaticBackupDue(home))
        return;
    m_autoBackup = new AutoBackup(targetForLocation(m_db.location(), home), home, this);
    connect(m_autoBackup, &AutoBackup::done, this, [this](bool ok, const QString &text) {
        if (!m_backupNote) {
            m_backupNote = new QLabel(statusBar());
            m_backupNote->setObjectName(Names::backupNote);
            statusBar()->addPermanentWidget(m_backupNote);
        }
        // Short enough to stand whole at the bar's right end; the full
        // text (file and size, or the reason) in its tip.
        m_backupNote->setText(ok ? u"Backup automático feito às %1"_s.arg(clock::now().toString(u"HH:mm"_s))
                                 : u"Backup automático NÃO feito (veja o motivo no Backup)"_s);
        m_backupNote->setMinimumWidth(m_backupNote->sizeHint().width());
        m_backupNote->setToolTip(text);
        m_backupNote->setStyleSheet(ok ? QString() : u"color: #ffb0b0;"_s);
    });
    m_autoBackup->start();
}

// "Backup".
void TFormPrincipal::openBackupWindow()
{
    if (refusedWithoutFullAccess(u"fazer backup"_s))
        return;
    if (m_autoBackup && m_autoBackup->isRunning()) {
        informar(u"O backup automático do dia está sendo feito agora; aguarde o fim dele e tente de novo."_s, this);
        return;
    }
    {
        BusyGuard busy(m_busy);
        const QString home = session().home;
        TFormBackup window(targetForLocation(m_db.location(), home), home, this);
        Prompts::execWindow(&window);
    }
    catchUpWithRooms();
}

// "Pasta do Backup": where this workstation's "Backup" writes (a USB
// stick, say); "Restaurar" lists it too.
void TFormPrincipal::chooseBackupFolder()
{
    if (refusedWithoutFullAccess(u"escolher a pasta do backup"_s))
        return;
    const QString home = session().home;
    const BusyGuard busy(m_busy);
    const QString picked = Prompts::folder(u"Pasta do Backup"_s, backupTargetFolder(home), this);
    if (picked.isEmpty()) {
        catchUpWithRooms();
        return;
    }
    try {
        const QString now = vellamar::chooseBackupFolder(home, picked);
        const QString shown = QDir::toNativeSeparators(now);
        if (chosenBackupFolder(home).isEmpty())
            informar(u"Os backups deste computador voltam a ser gravados na pasta padrão %1."_s.arg(shown), this);
        else
            informar(u"Os backups feitos em \"Backup\" neste computador serão gravados em %1, e \"Restaurar\" "
                     "lista os backups dessa pasta.\nO backup automático do dia continua em %2."_s.arg(
                         shown, QDir::toNativeSeparators(backupsFolder(home))),
                     this);
    } catch (const Refusal &r) {
        informar(r.message(), this);
    }
    catchUpWithRooms();
}

// "Restaurar".
void TFormPrincipal::openRestoreWindow()
{
    if (refusedWithoutFullAccess(u"restaurar um backup"_s))
        return;
    if (m_autoBackup && m_autoBackup->isRunning()) {
        informar(u"O backup automático do dia está sendo feito agora; aguarde o fim dele e tente de novo."_s, this);
        return;
    }
    bool restored = false;
    {
        BusyGuard busy(m_busy);
        const QString home = session().home;
        // For the swap this program lets go of the database like every
        // other workstation; it takes it back when the swap did not happen.
        Database &db = m_db;
        auto release = [this, &db] {
            if (m_live)
                m_live->stop();
            db.close();
        };
        auto retake = [this, &db] {
            try {
                db.reconnect(5000);
            } catch (const DbError &e) {
                m_connection->setText(e.userMessage());
            }
            if (m_live)
                m_live->start();
        };
        // Whose house this is, to ask before another house's backup goes in.
        HouseIdentity house;
        try {
            house = houseIdentity(db);
        } catch (const DbError &) {
            // Unread (the connection is in trouble): the restore asks nothing.
        }
        TFormRestaurar window(targetForLocation(db.location(), home), home, release, retake, house, this);
        Prompts::execWindow(&window);
        restored = window.restored();
    }
    if (restored) {
        // The database under this program was replaced: it starts again.
        close();
        return;
    }
    catchUpWithRooms();
}

} // namespace vellamar::gui
