#include "gui/app/formsetuprede.h"

#include "core/access/serverlogin.h"
#include "core/app/home.h"
#include "core/app/refusal.h"
#include "gui/app/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormSetupRede::TFormSetupRede(const QString &iniPath, QWidget *parent)
    : TitledWindow(u"Configuração da Rede"_s, parent), m_iniPath(iniPath)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(16, 12, 16, 12);
    auto *info = new QLabel(u"Informe o Endereco IP do Servidor"_s, body());
    info->setObjectName(Names::intro);
    v->addWidget(info);

    auto *row = new QHBoxLayout();
    auto *lbl = new QLabel(u"Endereco IP"_s, body());
    lbl->setObjectName(Names::addressCaption);
    m_edit = new QLineEdit(body());
    m_edit->setObjectName(Names::serverAddress);
    lbl->setBuddy(m_edit);
    row->addWidget(lbl);
    row->addWidget(m_edit, 1);
    v->addLayout(row);

    auto *group = new QGroupBox(u"Esse Computador é?"_s, body());
    group->setObjectName(Names::role);
    auto *gl = new QHBoxLayout(group);
    m_servidor = new QRadioButton(u"Servidor"_s, group);
    m_servidor->setObjectName(Names::server);
    m_terminal = new QRadioButton(u"Terminal"_s, group);
    m_terminal->setObjectName(Names::terminal);
    // Servidor is checked by default; the stored address read below can switch the choice to
    // Terminal.
    m_servidor->setChecked(true);
    gl->addWidget(m_servidor);
    gl->addWidget(m_terminal);
    v->addWidget(group);

    // The code of a protected server (given where it was protected): the
    // workstation then connects with the house's own login.
    auto *codeCaption = new QLabel(u"Código de acesso ao servidor (se protegido)"_s, body());
    codeCaption->setObjectName(Names::codeCaption);
    m_code = new QLineEdit(body());
    m_code->setObjectName(Names::serverCode);
    m_code->setPlaceholderText(u"XXXX-XXXX-XXXX-XXXX-XXXX"_s);
    codeCaption->setBuddy(m_code);
    v->addWidget(codeCaption);
    v->addWidget(m_code);

    auto *note = new QPlainTextEdit(body());
    note->setObjectName(Names::note);
    note->setReadOnly(true);
    // The note shows the folder that holds the settings file, written with the platform's
    // separators.
    note->setPlainText(noteText(QFileInfo(m_iniPath).absolutePath()));
    note->setMinimumHeight(170);
    v->addWidget(note);

    auto *buttons = new QHBoxLayout();
    auto *retornar = new QPushButton(u"&R-Retornar"_s, body());
    retornar->setObjectName(Names::cancel);
    auto *confirmar = new QPushButton(u"&C-Confirmar"_s, body());
    confirmar->setObjectName(Names::confirm);
    buttons->addWidget(retornar);
    buttons->addStretch();
    buttons->addWidget(confirmar);
    v->addLayout(buttons);

    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmar, &QPushButton::clicked, this, &TFormSetupRede::saveServerAddress);

    // The stored address, if any, is shown to be corrected; one that names
    // another computer is a terminal's.
    m_edit->setText(readSettingsFirstLine(m_iniPath));
    if (!m_edit->text().trimmed().isEmpty() && !namesThisComputer(m_edit->text()))
        m_terminal->setChecked(true);
    m_code->setText(storedServerCode(QFileInfo(m_iniPath).absolutePath()));
    resize(460, sizeHint().height());
}

// Fixed text for the read-only note, with the home folder put in place of %1.
QString TFormSetupRede::noteText(const QString &homeFolder)
{
    return u"=======   SOMENTE NO SERVIDOR  =======\n"
           "Se esse computador for o SERVIDOR\n"
           "- Não esquecer de instalar o Firebird\n"
           "- Abrir a porte no FIREWALL do windows 3050\n"
           "- Excluir os arquivos na pasta\n"
           "  %1\n"
           "     - aliases.conf,  firebird.conf ,  gds32.dll\n"
           "\n"
           " "_s.arg(QDir::toNativeSeparators(homeFolder));
}

bool TFormSetupRede::namesThisComputer(const QString &address)
{
    const QString a = address.trimmed().toLower();
    return a.startsWith(u"127."_s) || a == u"localhost"_s || a.startsWith(u"localhost/"_s);
}

void TFormSetupRede::saveServerAddress()
{
    // The server reaches its own database at 127.0.0.1; an address of this
    // computer typed with a port stays as typed, any other is asked about.
    if (m_servidor->isChecked() && !namesThisComputer(m_edit->text())) {
        const QString typed = m_edit->text().trimmed();
        // An empty field is replaced without asking. A typed address is replaced only if the
        // operator agrees; otherwise focus moves to Terminal so the role can be changed.
        if (!typed.isEmpty()
            && !perguntarAntesDeExcluir(u"Este computador foi marcado como Servidor: o endereço %1 digitado será "
                                        "trocado por 127.0.0.1. Gravar assim?"_s
                                            .arg(typed),
                                        this)) {
            m_terminal->setFocus();
            return;
        }
        // This is also reached with an empty field, so a workstation marked Servidor always stores
        // 127.0.0.1.
        m_edit->setText(u"127.0.0.1"_s);
    }
    // When the code field is blank, writeServerCode is skipped and any stored code stays as it
    // was.
    try {
        // The code first: a mistyped one leaves both files as they were.
        if (!m_code->text().trimmed().isEmpty())
            writeServerCode(QFileInfo(m_iniPath).absolutePath(), m_code->text());
        writeSettingsFile(m_iniPath, m_edit->text());
    } catch (const Refusal &r) {
        informar(r.message(), this);
        return; // the window stays open, the program goes on
    }
    // stored is empty only when Terminal was chosen with no address, and the message then says the
    // local database is used.
    const QString stored = m_edit->text().trimmed();
    informar(u"** IP do Servidor Gravado com sucesso...\r\n** O sistema precisa ser reiniciado para reconhecer o novo IP"
             "\r\n** Gravado: %1"_s.arg(stored.isEmpty() ? u"nenhum endereço (banco de dados local)"_s : stored),
             this);
    // m_saved is set only after both writes have succeeded; an early return on a Refusal leaves it
    // false.
    m_saved = true;
    accept();
}

} // namespace vellamar::gui
