/*
 * Runs three database jobs, each on its own BackgroundTask owned by its object. TFormBackup starts
 * a backup once its window is first shown and shows its progress; Cancel only raises the task's
 * cancel flag and leaves the closing to the completion handler. TFormRestaurar lists backup files,
 * asks for confirmation and checks the job first. It then runs two background steps, prepare and
 * swapIn. Between them it calls the release callback; when swapIn fails it calls the retake
 * callback. AutoBackup runs makeAutomaticBackup at most once and reports through its done signal.
 * Every destructor stops the task and waits, because the work lambdas capture this.
 */
#include "gui/backup/formbackup.h"

#include "core/app/database.h"
#include "core/app/text.h"
#include "gui/app/backgroundtask.h"
#include "gui/app/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

QProgressBar *progressBar(QWidget *parent, QLatin1StringView name)
{
    // Both windows use this bar; showProgress feeds it BackupProgress::percent(), so its range is
    // 0 to 100.
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setMinimumWidth(420);
    return bar;
}

} // namespace

// --- "Backup" --------------------------------------------------------------

TFormBackup::TFormBackup(fbservice::Target target, QString home, QWidget *parent)
    : TitledWindow(u"Backup do Banco de Dados"_s, parent), m_target(std::move(target)), m_home(std::move(home)),
      m_task(new BackgroundTask(u"Backup"_s, this))
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(16, 12, 16, 12);
    // The folder is shown in native separators, for example with backslashes on Windows.
    m_mensagem = new QLabel(u"Backup do banco de dados para a pasta\n%1"_s.arg(
                                QDir::toNativeSeparators(backupTargetFolder(m_home))),
                            body());
    m_mensagem->setObjectName(Names::message);
    v->addWidget(m_mensagem);
    m_progresso = progressBar(body(), Names::progress);
    v->addWidget(m_progresso);
    m_detalhe = new QLabel(u"Iniciando..."_s, body());
    m_detalhe->setObjectName(Names::detail);
    v->addWidget(m_detalhe);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    m_cancelar = new QPushButton(u"&Cancelar"_s, body());
    m_cancelar->setObjectName(Names::cancel);
    h->addWidget(m_cancelar);
    v->addLayout(h);
    // Cancel goes to this class's reject, which only cancels while the backup is running.
    connect(m_cancelar, &QPushButton::clicked, this, &TFormBackup::reject);
}

TFormBackup::~TFormBackup()
{
    // The work lambda writes m_result through this, so the thread must end before the members are
    // destroyed.
    m_task->stopAndWait();
}

bool TFormBackup::running() const
{
    return m_task->running();
}

void TFormBackup::showEvent(QShowEvent *event)
{
    TitledWindow::showEvent(event);
    // m_started makes the backup start only once, even if the window is hidden and shown again.
    if (!m_started) {
        m_started = true;
        // A zero-delay timer runs start from the event loop after showEvent has returned, so the
        // window is already on screen when the work begins.
        QTimer::singleShot(0, this, &TFormBackup::start);
    }
}

void TFormBackup::start()
{
    m_task->start(
        [this] {
            // m_result is written on the worker side and read only in finished(), which runs after
            // the work has ended.
            m_result = makeBackup(m_target, m_home, {}, [this](const BackupProgress &p) {
                // The widgets are not touched from the work itself. Each report is handed to
                // m_task->post, with p captured by value so the copy outlives the callback.
                m_task->post([this, p] { showProgress(p); });
            }, m_task->cancelFlag());
        },
        [this](const BackgroundTask::Outcome &o) { finished(o); });
}

void TFormBackup::showProgress(const BackupProgress &p)
{
    m_progresso->setValue(p.percent());
    m_detalhe->setText(p.text());
}

void TFormBackup::finished(const BackgroundTask::Outcome &o)
{
    // Cancel is disabled on every outcome, so the window cannot be cancelled again while it
    // closes.
    m_cancelar->setEnabled(false);
    if (o.kind == BackgroundTask::Outcome::Cancelled) {
        m_detalhe->setText(u"Cancelado."_s);
        informar(u"Backup cancelado: nenhum arquivo foi gravado."_s, this);
        // Calls the base reject directly, skipping this class's cancel check.
        TitledWindow::reject();
    } else if (!o.done()) {
        m_detalhe->setText(u"O backup não foi feito."_s);
        informar(u"O backup não foi feito.\n"_s + o.text, this);
        TitledWindow::reject();
    } else {
        // Passes m_result.size as both values, so the bar shows the finished state.
        showProgress({BackupProgress::Done, m_result.size, m_result.size});
        informar(m_result.message(), this);
        accept();
    }
}

void TFormBackup::reject()
{
    // While the work runs, Cancel, Esc and the close button all come here and only request
    // cancellation; the window stays open.
    if (m_task->running()) {
        // The work ends at its next block; finished() closes the window.
        m_task->cancel();
        m_cancelar->setEnabled(false);
        m_detalhe->setText(u"Cancelando..."_s);
        return;
    }
    TitledWindow::reject();
}

// --- "Restaurar" -------------------------------------------------------------

TFormRestaurar::TFormRestaurar(fbservice::Target target, QString home, std::function<void()> release,
                               std::function<void()> retake, HouseIdentity currentHouse, QWidget *parent)
    : TitledWindow(u"Restaurar Backup"_s, parent), m_target(std::move(target)), m_home(std::move(home)),
      m_release(std::move(release)), m_retake(std::move(retake)), m_currentHouse(std::move(currentHouse)),
      m_task(new BackgroundTask(u"Restauração"_s, this))
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(16, 12, 16, 12);
    auto *aviso = new QLabel(u"ATENÇÃO: todas as estações devem sair do sistema antes da restauração.\n"
                             "O banco de dados atual é substituído pelo do backup escolhido e fica guardado "
                             "ao lado, com outro nome."_s,
                             body());
    aviso->setObjectName(Names::warning);
    aviso->setWordWrap(true);
    v->addWidget(aviso);
    m_grid = new QTableWidget(0, 3, body());
    m_grid->setObjectName(Names::backups);
    m_grid->setHorizontalHeaderLabels({u"Arquivo"_s, u"Data"_s, u"Tamanho"_s});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false); // Tab leaves the list
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The date and the size on one line each, whole: their columns take
    // their contents' width, the file name the rest.
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_grid->setWordWrap(false);
    m_grid->setMinimumSize(620, 260);
    v->addWidget(m_grid);
    m_progresso = progressBar(body(), Names::progress);
    v->addWidget(m_progresso);
    m_detalhe = new QLabel(body());
    m_detalhe->setObjectName(Names::detail);
    v->addWidget(m_detalhe);
    auto *h = new QHBoxLayout;
    m_retornar = new QPushButton(u"&Retornar"_s, body());
    m_retornar->setObjectName(Names::back);
    m_restaurar = new QPushButton(u"R&estaurar"_s, body());
    m_restaurar->setObjectName(Names::restore);
    m_outraPasta = new QPushButton(u"&Outra pasta..."_s, body());
    m_outraPasta->setObjectName(Names::otherFolder);
    m_outraPasta->setToolTip(u"Lista também os backups de outra pasta (um pendrive, por exemplo)"_s);
    h->addWidget(m_retornar);
    h->addStretch(1);
    h->addWidget(m_outraPasta);
    h->addWidget(m_restaurar);
    v->addLayout(h);
    connect(m_outraPasta, &QPushButton::clicked, this, &TFormRestaurar::listAnotherFolder);
    // Tab follows the buttons as they stand.
    setTabOrder(m_retornar, m_outraPasta);
    setTabOrder(m_outraPasta, m_restaurar);
    connect(m_retornar, &QPushButton::clicked, this, &TFormRestaurar::reject);
    connect(m_restaurar, &QPushButton::clicked, this, &TFormRestaurar::restoreChosenBackup);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TFormRestaurar::restoreChosenBackup);
    // The list is filled during construction, so it is ready before the window is shown.
    fillList();
}

TFormRestaurar::~TFormRestaurar()
{
    m_task->stopAndWait();
}

bool TFormRestaurar::running() const
{
    return m_task->running();
}

void TFormRestaurar::fillList()
{
    // m_extraFolder stays empty until "Outra pasta..." picks a folder.
    const QList<BackupFile> files = listBackups(m_home, m_extraFolder);
    m_grid->setRowCount(int(files.size()));
    const QLocale &l = ptBR();
    for (int r = 0; r < files.size(); ++r) {
        const BackupFile &f = files.at(r);
        auto *name = new QTableWidgetItem(f.fileName);
        // The full path is kept in column 0's UserRole; restoreChosenBackup reads the file to
        // restore from there.
        name->setData(Qt::UserRole, f.path);
        name->setToolTip(QDir::toNativeSeparators(f.path));
        m_grid->setItem(r, 0, name);
        m_grid->setItem(r, 1, new QTableWidgetItem(l.toString(f.modified, u"dd/MM/yyyy HH:mm"_s)));
        // Bytes are turned into MB with one decimal in pt_BR format: 1572864 / 1048576 = 1.5,
        // shown as "1,5 MB".
        auto *size = new QTableWidgetItem(l.toString(double(f.size) / (1024.0 * 1024.0), 'f', 1) + u" MB"_s);
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, 2, size);
    }
    // The first row is preselected, so Restaurar works without a click.
    if (!files.isEmpty())
        m_grid->selectRow(0);
    // Which folders were looked in, each once; a chosen folder that is gone
    // (the stick not plugged in) is said.
    QStringList folders;
    QString missing;
    for (const QString &folder : backupFolders(m_home, m_extraFolder)) {
        const QString shown = QDir::toNativeSeparators(folder);
        // The default backups folder is listed even when it does not exist on disk. Any other
        // missing folder is left out of the list and reported; only the last missing one is kept
        // in the text.
        if (!QFileInfo(folder).isDir() && folder != backupsFolder(m_home)) {
            missing = u"\nA pasta %1 não foi encontrada (o pendrive está conectado?)."_s.arg(shown);
            continue;
        }
        folders << shown;
    }
    // With two folders the text reads "A e B".
    const QString where = folders.join(u" e "_s);
    m_detalhe->setText((files.isEmpty() ? u"Nenhum backup em %1."_s.arg(where)
                                        : u"%1 backup(s) em %2."_s.arg(files.size()).arg(where))
                       + missing);
    // With an empty list there is nothing to restore, so Restaurar is disabled.
    m_restaurar->setEnabled(!files.isEmpty());
}

// "Outra pasta...": a folder whose backups are listed too (a stick brought
// from elsewhere); the folder "Backup" writes to stays as it was.
void TFormRestaurar::listAnotherFolder()
{
    // The picker opens at the last extra folder or, the first time, at the folder that Backup
    // writes to.
    const QString start = m_extraFolder.isEmpty() ? backupTargetFolder(m_home) : m_extraFolder;
    const QString picked = Prompts::folder(u"Backups de outra pasta"_s, start, this);
    // An empty result means the picker was cancelled; the list stays as it was.
    if (picked.isEmpty())
        return;
    // The pick is stored as a cleaned absolute path and replaces any earlier extra folder.
    m_extraFolder = QDir::cleanPath(QFileInfo(picked).absoluteFilePath());
    fillList();
    m_grid->setFocus(Qt::OtherFocusReason);
}

void TFormRestaurar::setBusy(bool busy)
{
    m_restaurar->setEnabled(!busy);
    m_retornar->setEnabled(!busy);
    m_outraPasta->setEnabled(!busy);
    m_grid->setEnabled(!busy);
}

void TFormRestaurar::showProgress(const BackupProgress &p)
{
    m_progresso->setValue(p.percent());
    m_detalhe->setText(p.text());
}

void TFormRestaurar::runStep(std::function<void()> work, std::function<void()> then)
{
    // m_error is cleared before each step and set from the outcome. A step that did not finish and
    // has no text gets a generic message, so the continuation only has to test m_error.isEmpty().
    m_error.clear();
    m_task->start(std::move(work), [this, then = std::move(then)](const BackgroundTask::Outcome &o) {
        m_error = o.text;
        if (!o.done() && m_error.isEmpty())
            m_error = u"Operação cancelada."_s;
        then();
    });
}

void TFormRestaurar::fail(const QString &why, bool retake)
{
    // retake is passed as true only after swapIn has failed, which is the only point after the
    // release callback has run.
    if (retake && m_retake)
        m_retake();
    // Dropping the job lets a later attempt start with a fresh RestoreJob.
    m_job.reset();
    setBusy(false);
    m_progresso->setValue(0);
    m_detalhe->setText(u"A restauração não foi feita."_s);
    informar(why, this);
}

void TFormRestaurar::restoreChosenBackup()
{
    // Ignores a double-click or Enter while a step is still running.
    if (m_task->running())
        return;
    const int row = m_grid->currentRow();
    // currentRow is -1 when no row is current, which is treated like a missing item.
    QTableWidgetItem *item = row >= 0 ? m_grid->item(row, 0) : nullptr;
    if (!item) {
        informar(u"Escolha na lista o backup a restaurar."_s, this);
        return;
    }
    const QString file = item->data(Qt::UserRole).toString();
    // A "no" answer leaves everything untouched.
    if (!perguntarAntesDeExcluir(u"Restaurar o backup %1?\n\nTodas as estações devem sair do sistema antes de continuar. "
                   "O banco de dados atual será substituído pelo do backup e guardado ao lado; ao final o "
                   "Vellamar será encerrado."_s.arg(QFileInfo(file).fileName()),
                   this))
        return;

    m_job = std::make_unique<RestoreJob>(m_target, file);
    // Both checks run on the GUI thread before any background work or release. A Refusal carries
    // its own message and a DbError is worded by reasonOf; neither case needs a retake.
    try {
        m_job->checkFeasible();
        m_job->requireNoOtherConnections();
    } catch (const Refusal &e) {
        fail(e.message(), false);
        return;
    } catch (const DbError &e) {
        fail(reasonOf(e), false);
        return;
    }
    // The controls stay disabled until fail() or the end of the final step. reject also refuses to
    // close while a step runs.
    setBusy(true);
    // This progress callback is shared by both steps.
    auto progress = [this](const BackupProgress &p) { m_task->post([this, p] { showProgress(p); }); };
    // The first step runs prepare in the background; the continuation runs after it ends and
    // checks m_error first.
    runStep([this, progress] { m_job->prepare(progress); },
            [this, progress] {
                if (!m_error.isEmpty()) {
                    fail(m_error, false);
                    return;
                }
                // Another house's backup goes in only when the operator says so.
                if (!sameHouse(m_currentHouse, m_job->backupHouse())
                    && !perguntarAntesDeExcluir(otherHouseText(m_currentHouse, m_job->backupHouse())
                                                    + u"\n\nRestaurar mesmo assim?"_s,
                                                this)) {
                    // The connection has not been released yet, so no retake is needed here.
                    fail(u"A restauração não foi feita: o backup é de outro estabelecimento. O banco de dados "
                         "atual não foi alterado."_s,
                         false);
                    return;
                }
                // The swap needs every connection gone, this program's too.
                if (m_release)
                    m_release();
                // The second step runs swapIn after the release. If it fails, fail(…, true)
                // retakes the connection.
                runStep([this, progress] { m_result = m_job->swapIn(progress); },
                        [this] {
                            if (!m_error.isEmpty()) {
                                fail(m_error, true);
                                return;
                            }
                            // m_restored records that the swap succeeded.
                            m_restored = true;
                            m_job.reset();
                            showProgress({BackupProgress::Done, 1, 1});
                            informar(m_result.message()
                                         + u"\n\nO Vellamar será encerrado; abra-o novamente para trabalhar "
                                           "no banco restaurado."_s,
                                     this);
                            accept();
                        });
            });
}

void TFormRestaurar::reject()
{
    // Unlike the backup window, a running restore cannot be cancelled: close requests are ignored
    // until the step ends.
    if (m_task->running())
        return;
    TitledWindow::reject();
}

// --- the day's automatic backup --------------------------------------------

AutoBackup::AutoBackup(fbservice::Target target, QString home, QObject *parent)
    : QObject(parent), m_target(std::move(target)), m_home(std::move(home)),
      m_task(new BackgroundTask(u"Backup automático"_s, this))
{
}

AutoBackup::~AutoBackup()
{
    // The work lambda writes m_result through this, so the thread must end before the object goes.
    m_task->stopAndWait();
}

bool AutoBackup::isRunning() const
{
    return m_task->running();
}

void AutoBackup::start()
{
    // m_started is never reset, so this object makes at most one automatic backup, whatever the
    // outcome.
    if (m_task->running() || m_started)
        return;
    m_started = true;
    // The result is written on the worker side and read only in the completion handler.
    m_task->start([this] { m_result = makeAutomaticBackup(m_target, m_home, m_task->cancelFlag()); },
                  [this](const BackgroundTask::Outcome &o) {
                      // Done reports the file name and size. Cancelled reports a fixed text, and
                      // any other outcome reports the task's error text.
                      switch (o.kind) {
                      case BackgroundTask::Outcome::Done:
                          emit done(true, u"Backup automático: %1 (%2)"_s.arg(QFileInfo(m_result.file).fileName(),
                                                                               sizeText(m_result.size)));
                          break;
                      case BackgroundTask::Outcome::Cancelled:
                          emit done(false, u"Backup automático cancelado."_s);
                          break;
                      default:
                          emit done(false, u"Backup automático não feito: "_s + o.text);
                      }
                  });
}

} // namespace vellamar::gui
