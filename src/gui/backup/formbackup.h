// The backup window (a progress bar while the engine streams the backup
// into the backup folder, then where it went and how big it is), the restore window
// (which backup, the warning, progress, the swap), and the day's automatic
// backup. The work runs on a BackgroundTask: the board keeps painting and
// following the other workstations meanwhile.
#pragma once

#include "core/backup/backup.h"
#include "gui/app/backgroundtask.h"
#include "gui/app/titledwindow.h"

#include <QLatin1StringView>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace vellamar::gui {

// "Backup": starts when shown; closes itself when done, after telling the
// operator where the file went and how big it is (or why there is none).
class TFormBackup : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormBackup"};
        static constexpr QLatin1StringView message{"Mensagem"};
        static constexpr QLatin1StringView progress{"Progresso"};
        static constexpr QLatin1StringView detail{"Detalhe"};
        static constexpr QLatin1StringView cancel{"BitBtn2"};
    };

    TFormBackup(fbservice::Target target, QString home, QWidget *parent = nullptr);
    ~TFormBackup() override;

    bool running() const;
    const BackupResult &result() const { return m_result; }

public slots:
    void reject() override; // while running: asks the work to stop

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void showProgress(const BackupProgress &p);
    void finished(const BackgroundTask::Outcome &outcome);

    fbservice::Target m_target;
    QString m_home;
    QLabel *m_mensagem = nullptr;
    QProgressBar *m_progresso = nullptr;
    QLabel *m_detalhe = nullptr;
    QPushButton *m_cancelar = nullptr;
    BackgroundTask *m_task;
    bool m_started = false;
    BackupResult m_result;
};

// "Restaurar": the backups of the folder "Backup" writes to, of backups/
// and of another folder the operator points at, newest first; the chosen one is
// restored into a new file, checked and swapped in. The caller lets go of
// its own connection for the swap (release) and takes it again when the
// swap did not happen (retake). After a swap the program must end.
class TFormRestaurar : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormRestaurar"};
        static constexpr QLatin1StringView warning{"Aviso"};
        static constexpr QLatin1StringView backups{"Grid"};
        static constexpr QLatin1StringView progress{"Progresso"};
        static constexpr QLatin1StringView detail{"Detalhe"};
        static constexpr QLatin1StringView back{"BitBtn2"};
        static constexpr QLatin1StringView restore{"BitBtn1"};
        static constexpr QLatin1StringView otherFolder{"BtnOutraPasta"};
    };

    // currentHouse: whose house the database in use is (read through the
    // program's own connection); a backup of another house is asked about.
    TFormRestaurar(fbservice::Target target, QString home, std::function<void()> release,
                   std::function<void()> retake, HouseIdentity currentHouse = {}, QWidget *parent = nullptr);
    ~TFormRestaurar() override;

    bool restored() const { return m_restored; }
    bool running() const;

public slots:
    void reject() override; // ignored while the restore runs

private:
    void restoreChosenBackup(); // "Restaurar"
    void fillList();
    void listAnotherFolder(); // "Outra pasta..."
    void runStep(std::function<void()> work, std::function<void()> then);
    void showProgress(const BackupProgress &p);
    void fail(const QString &why, bool retake);
    void setBusy(bool busy);

    fbservice::Target m_target;
    QString m_home;
    std::function<void()> m_release;
    std::function<void()> m_retake;
    HouseIdentity m_currentHouse;
    QTableWidget *m_grid = nullptr;
    QProgressBar *m_progresso = nullptr;
    QLabel *m_detalhe = nullptr;
    QPushButton *m_restaurar = nullptr;
    QPushButton *m_retornar = nullptr;
    QPushButton *m_outraPasta = nullptr;
    QString m_extraFolder;
    BackgroundTask *m_task;
    std::unique_ptr<RestoreJob> m_job;
    QString m_error;
    RestoreResult m_result;
    bool m_restored = false;
};

// The automatic backup of the day, made once in the background and
// reported through done(). Destroying it stops the work and waits for it.
class AutoBackup : public QObject
{
    Q_OBJECT
public:
    AutoBackup(fbservice::Target target, QString home, QObject *parent = nullptr);
    ~AutoBackup() override;
    void start();
    bool isRunning() const;

signals:
    // ok: the file was written (text says where and how big); otherwise
    // text says why not.
    void done(bool ok, const QString &text);

private:
    fbservice::Target m_target;
    QString m_home;
    BackgroundTask *m_task;
    bool m_started = false;
    BackupResult m_result;
};

} // namespace vellamar::gui
