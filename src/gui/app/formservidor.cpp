/*
 * Builds the window for either Action and runs it on Confirmar: Protect pre-fills the default
 * SYSDBA password and calls protectServer, while CloseDefaultPassword asks first and then calls
 * closeDefaultPassword. The result fields start hidden. showResult reveals them once the core call
 * returns, clears and disables the password, disables Confirmar and turns Retornar into Fechar, so
 * the work runs at most once per window. A Refusal or DbError leaves the form as it was, ready for
 * another try.
 */
#include "gui/app/formservidor.h"

#include "core/access/serverlogin.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "gui/app/prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

// Only Protect is tested for; any other action gets the close-password text.
QString introText(TFormServidor::Action action)
{
    if (action == TFormServidor::Action::Protect)
        return u"Cria no servidor um usuário próprio desta casa, com senha aleatória, com acesso somente a "
               "este banco de dados. Os terminais passam a conectar com ele.\n"
               "Informe a senha atual do SYSDBA do servidor (a senha padrão já vem preenchida)."_s;
    return u"Troca a senha padrão do SYSDBA do servidor por uma senha aleatória, mostrada uma única vez. "
           "Antes, todos os terminais devem conectar com o código de acesso da casa.\n"
           "Informe a senha atual do SYSDBA do servidor."_s;
}

} // namespace

TFormServidor::TFormServidor(Action action, const QString &home, const QString &operatorName, QWidget *parent)
    : TitledWindow(action == Action::Protect ? u"Proteger servidor"_s : u"Encerrar senha padrão"_s, parent),
      m_action(action), m_home(home), m_operator(operatorName)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(16, 12, 16, 12);
    auto *intro = new QLabel(introText(action), body());
    intro->setObjectName(Names::intro);
    intro->setWordWrap(true);
    v->addWidget(intro);

    auto *grid = new QGridLayout;
    auto *lPass = new QLabel(u"Senha do SYSDBA"_s, body());
    lPass->setObjectName(Names::passwordCaption);
    m_password = new QLineEdit(body());
    m_password->setObjectName(Names::password);
    m_password->setEchoMode(QLineEdit::Password);
    lPass->setBuddy(m_password);
    // Only Protect starts with the default password filled in; for closing, the operator types the
    // current one.
    if (action == Action::Protect)
        m_password->setText(defaultDbLogin().password);
    grid->addWidget(lPass, 0, 0);
    grid->addWidget(m_password, 0, 1, 1, 2);

    m_resultCaption = new QLabel(body());
    m_resultCaption->setObjectName(Names::resultCaption);
    m_result = new QLineEdit(body());
    m_result->setObjectName(Names::result);
    m_result->setReadOnly(true);
    // A monospaced, slightly larger font helps the operator read the code character by character
    // and copy it down.
    QFont mono = m_result->font();
    mono.setFamily(u"DejaVu Sans Mono"_s);
    mono.setPointSizeF(mono.pointSizeF() * 1.2);
    m_result->setFont(mono);
    m_copy = new QPushButton(u"Co&piar"_s, body());
    m_copy->setObjectName(Names::copy);
    grid->addWidget(m_resultCaption, 1, 0, 1, 3);
    grid->addWidget(m_result, 2, 0, 1, 2);
    grid->addWidget(m_copy, 2, 2);
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);
    // The caption, result and Copiar stay hidden until showResult has something to put in them.
    m_resultCaption->hide();
    m_result->hide();
    m_copy->hide();

    auto *buttons = new QHBoxLayout();
    m_cancel = new QPushButton(u"&R-Retornar"_s, body());
    m_cancel->setObjectName(Names::cancel);
    m_confirm = new QPushButton(u"&C-Confirmar"_s, body());
    m_confirm->setObjectName(Names::confirm);
    // Confirmar is the default button until showResult moves the default to the close button.
    m_confirm->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    v->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &TFormServidor::runAction);
    connect(m_copy, &QPushButton::clicked, this, &TFormServidor::copyResult);
    resize(520, sizeHint().height());
    // Selecting the whole text lets the operator type straight over the pre-filled default.
    m_password->setFocus();
    m_password->selectAll();
}

void TFormServidor::runAction()
{
    // Only closing the default password asks first; if the operator declines, the method returns
    // with nothing changed.
    if (m_action == Action::CloseDefaultPassword
        && !perguntarAntesDeExcluir(u"Encerrar a senha padrão do SYSDBA neste servidor? Um terminal que ainda "
                                    "use a senha padrão não conectará mais."_s,
                                    this))
        return;
    const QString password = m_password->text();
    try {
        // The guard restores the cursor on every way out of the try block, including both
        // exceptions caught below, and does so before their message boxes open.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct RestoreCursor
        {
            ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
        } restore;
        if (m_action == Action::Protect) {
            // o.created tells a first protection apart from a server that was already protected;
            // either way, the code is shown.
            const ProtectOutcome o = protectServer(m_home, password, m_operator);
            showResult(o.created ? u"Servidor protegido. Código de acesso para os outros terminais (informe-o em "
                                   "\"Configura Rede\" em cada um):"_s
                                 : u"Este servidor já estava protegido; nada foi alterado. Código de acesso dos "
                                   "terminais:"_s,
                       o.code);
        } else {
            showResult(u"Nova senha do SYSDBA. Anote-a agora: ela não fica guardada em lugar nenhum."_s,
                       closeDefaultPassword(m_home, password, m_operator));
        }
    } catch (const Refusal &r) {
        // After a refusal, focus goes back to the password with its text selected, so it can be
        // typed again.
        informar(r.message(), this);
        m_password->setFocus();
        m_password->selectAll();
    } catch (const DbError &e) {
        // The DbError goes to informarFalha together with the statement that nothing on the server
        // changed.
        informarFalha(u"O servidor não foi alterado."_s, e, this);
        m_password->setFocus();
    }
}

void TFormServidor::showResult(const QString &caption, const QString &text)
{
    // m_done is what done() reports to the caller after the window has closed.
    m_done = true;
    // The password is cleared and disabled, and Confirmar is disabled below, so the same action
    // cannot be sent a second time.
    m_password->clear();
    m_password->setEnabled(false);
    m_resultCaption->setText(caption);
    m_resultCaption->setWordWrap(true);
    m_result->setText(text);
    m_resultCaption->show();
    m_result->show();
    m_copy->show();
    m_confirm->setEnabled(false);
    m_cancel->setText(u"&F-Fechar"_s);
    // Fechar becomes the default so that Enter closes the window; the result is focused and
    // selected, ready to be copied.
    m_cancel->setDefault(true);
    m_result->setFocus();
    m_result->selectAll();
    // adjustSize lets the window grow to fit the caption and result that are now shown.
    adjustSize();
}

void TFormServidor::copyResult()
{
    // The whole result text goes to the system clipboard.
    QGuiApplication::clipboard()->setText(m_result->text());
}

} // namespace vellamar::gui
