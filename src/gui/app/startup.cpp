#include "gui/app/startup.h"

#include "core/access/serverlogin.h"
#include "core/app/database.h"
#include "core/app/firebird.h"
#include "core/app/home.h"
#include "core/app/schema.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/app/errorlog.h"
#include "gui/app/formerro.h"
#include "gui/app/formsetuprede.h"
#include "gui/app/platform_signals.h"
#include "gui/app/prompts.h"
#include "gui/app/style.h"
#include "gui/main/formprincipal.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

QString failureText(const QString &file, const DbError &e)
{
    QString text = u"Não foi possível abrir o banco de dados:\n%1\n\n%2"_s.arg(QDir::toNativeSeparators(file),
                                                                               e.userMessage());
    if (!e.engineText().isEmpty() && !e.userMessage().contains(e.engineText()))
        text += u"\n("_s + e.engineText() + u")"_s;
    return text;
}

ConnectOutcome openLocal(Database &db, const QString &localPath)
{
    try {
        makePrivateFolder(QFileInfo(localPath).absolutePath());
        ensureLocalDatabase(localPath);
        db.open(localPath);
        return ConnectOutcome::Opened;
    } catch (const DbError &e) {
        // A termination signal that reached the engine while it created the
        // file ends up here; the next one must end the program, not wait on
        // the message.
        quitOnTerminationSignals();
        informar(failureText(localPath, e));
        return ConnectOutcome::Failed;
    }
}

} // namespace

ConnectOutcome openConnection(Database &db, const QString &home, int serverTimeoutMs)
{
    Session &s = session();
    s.localFallback = false;
    const QString localPath = localDatabasePath(home);
    for (;;) {
        s.serverAddress = readServerAddress(settingsFilePath(home));
        if (trimCtl(s.serverAddress).isEmpty())
            return openLocal(db, localPath);

        const QString location = databaseLocation(s.serverAddress, localPath);
        try {
            useHomeServerLogin(home);
        } catch (const Refusal &r) {
            // A damaged credential file: say so, and try the default login.
            setHouseDbLogin(std::nullopt);
            informar(r.message());
        }
        // A server that accepts and never answers must not freeze the
        // window: try it on a worker thread first, with a visible note.
        QLabel note(u"Conectando ao servidor %1 ..."_s.arg(trimCtl(s.serverAddress)));
        note.setObjectName(u"Conectando"_s);
        note.setWindowTitle(u"Vellamar"_s);
        note.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        note.setAlignment(Qt::AlignCenter);
        note.setMargin(24);
        note.setStyleSheet(u"background: #5d6d7e; color: white; font-size: 15px;"_s);
        note.show();
        QCoreApplication::processEvents();
        const ProbeResult probe =
            probeDatabase(location, serverTimeoutMs, [] { QCoreApplication::processEvents(); });
        note.hide();

        QString engineText = probe.engineText;
        if (probe.ok) {
            try {
                db.open(location);
                return ConnectOutcome::Opened;
            } catch (const DbError &e) {
                engineText = e.engineText();
            }
        }
        // The operator reads Portuguese; the engine's own words go to the
        // error log.
        QString reason;
        if (probe.timedOut) {
            reason = u"O servidor não respondeu em %1 segundos."_s.arg(serverTimeoutMs / 1000);
        } else if (isLoginRefusal(engineText)) {
            reason = u"O servidor recusou o acesso deste terminal. Se o servidor foi protegido, copie o arquivo "
                     "%1 do servidor para %2, ou informe o código de acesso em \"Configurar Rede\"."_s
                         .arg(QFileInfo(serverLoginFilePath(home)).fileName(), QDir::toNativeSeparators(home));
        } else {
            reason = connectionFailureText(engineText);
        }
        if (!engineText.isEmpty())
            logDbError(home, u"Conexão com o servidor %1"_s.arg(trimCtl(s.serverAddress)),
                       DbError(reason, engineText, QString()));

        TFormErro erro(s.serverAddress, reason);
        Prompts::execWindow(&erro);
        switch (erro.choice()) {
        case TFormErro::Abortar:
            return ConnectOutcome::Aborted;
        case TFormErro::ConfigurarRede: {
            // The address corrected, the connection is tried again.
            TFormSetupRede rede(settingsFilePath(home));
            Prompts::execWindow(&rede);
            continue;
        }
        case TFormErro::Conectar:
            break;
        }
        // Working apart from the house is said plainly: a new, empty local
        // database is made only when the operator says so ("Não" standing),
        // and the main window shows it is not the server's.
        if (!QFileInfo::exists(localPath)
            && !perguntarAntesDeExcluir(localFallbackQuestion(), nullptr))
            continue;
        s.localFallback = true;
        return openLocal(db, localPath);
    }
}

QString localFallbackQuestion()
{
    return u"Este computador está configurado para usar o banco de dados do servidor, e não há banco local nele.\n"
           "Criar aqui um banco NOVO e VAZIO? O que for lançado nele não aparece nos outros terminais nem no "
           "servidor."_s;
}

void setUpPortuguese(QApplication &app)
{
    QLocale::setDefault(ptBR());
    auto *qt = new QTranslator(&app);
    if (qt->load(ptBR(), u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
}

int runVellamar(QApplication &app, const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Vellamar - recepção de hotéis, pousadas e motéis"_s);
    parser.addHelpOption();
    parser.addOption({u"home"_s, u"Pasta do arquivo de configuração e do banco local."_s, u"PASTA"_s});
    // Handled before any window exists (see main.cpp); listed for --help.
    parser.addOption({u"setup"_s,
                      u"Primeira configuração sem janela: --setup --house NOME --address ENDERECO --city CIDADE "
                      "--state UF --user NOME [--password-file ARQUIVO] [--demo]; a senha vem da primeira linha do "
                      "ARQUIVO ou da entrada padrão"_s});
    parser.addOption({u"backup"_s, u"Backup sem janela: --backup [ARQUIVO] (em backups/ da pasta quando sem ARQUIVO); "
                                   "nome e senha de um usuário com acesso total na entrada padrão."_s});
    parser.addOption({u"restore"_s, u"Restauração sem janela do backup ARQUIVO [--accept-other-house]; nome e senha "
                                    "de um usuário com acesso total na entrada padrão."_s,
                      u"ARQUIVO"_s});
    parser.addOption({u"protect-server"_s, u"Cria no servidor o usuário próprio da casa e guarda o seu código na "
                                           "pasta; a senha atual do SYSDBA na entrada padrão."_s});
    parser.addOption({u"close-default-password"_s, u"Troca a senha padrão do SYSDBA do servidor por uma aleatória, "
                                                   "mostrada uma vez; a senha atual na entrada padrão."_s});
    parser.process(arguments);

    // 1. Style.
    applyStyle(app);
    setUpPortuguese(app);

    // 2. Data module and its one connection.
    quitOnTerminationSignals();
    Session &s = session();
    s.home = resolveHome(parser.value(u"home"_s));
    makePrivateFolder(s.home);
    Database db;
    switch (openConnection(db, s.home, 15000)) {
    case ConnectOutcome::Opened:
        break;
    case ConnectOutcome::Aborted:
        return 1;
    case ConnectOutcome::Failed:
        return 2;
    }
    quitOnTerminationSignals();

    // 3. Main window (it upgrades the schema and asks for the login).
    TFormPrincipal principal(db);
    if (!principal.startUp())
        return principal.exitCode();
    // Without a window manager "maximised" means nothing: start at the
    // screen's size.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        principal.setGeometry(screen->availableGeometry());
    principal.showMaximized();
    return app.exec();
}

} // namespace vellamar::gui
