/*
 * Builds the login window and the helper that shows a line edit's text in capitals. Each
 * confirmation goes to the LoginGate, which counts failures and can make a user wait. This window
 * only shows the gate's outcome, fills the session on success, and closes as rejected when the
 * gate reports the attempts exhausted. Enter in the name field moves to the password, and Enter in
 * the password presses Confirmar.
 */
#include "gui/access/formprotecao.h"

#include "core/access/users.h"
#include "core/app/database.h"
#include "core/app/session.h"
#include "gui/app/prompts.h"
#include "gui/main/artwork.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

void upperCaseAsTyped(QLineEdit *edit)
{
    // textEdited fires only for the operator's own edits, not for setText, so rewriting the text
    // here does not run the lambda again. setText moves the cursor to the end, which is why the
    // position is saved and put back. Text that is already in capitals returns early and is left
    // alone.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    });
}

TFormProtecao::TFormProtecao(Database &db, QWidget *parent)
    : TitledWindow(u"Vellamar - Acesso ao Sistema"_s, parent, false), m_db(db)
{
    setObjectName(Names::window);
    setFixedSize(420, 330);

    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(0, 0, 0, 12);
    auto *banner = new QLabel(body());
    banner->setObjectName(Names::banner);
    banner->setAlignment(Qt::AlignCenter);
    banner->setAutoFillBackground(true);
    QPalette bp = banner->palette();
    bp.setColor(QPalette::Window, QColor(0x2c, 0x3e, 0x50));
    banner->setPalette(bp);
    banner->setPixmap(logoPixmap(56));
    banner->setFixedHeight(80);
    v->addWidget(banner);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(40, 14, 40, 6);
    grid->setVerticalSpacing(4);
    auto *lUser = new QLabel(u"USUÁRIO"_s, body());
    lUser->setObjectName(Names::userCaption);
    auto *lPass = new QLabel(u"SENHA"_s, body());
    lPass->setObjectName(Names::passwordCaption);
    QFont bold = lUser->font();
    bold.setBold(true);
    lUser->setFont(bold);
    lPass->setFont(bold);
    m_edit2 = new QLineEdit(body());
    m_edit2->setObjectName(Names::user);
    m_edit1 = new QLineEdit(body());
    m_edit1->setObjectName(Names::password);
    m_edit1->setEchoMode(QLineEdit::Password);
    // A password is kept at most this long, as its set-up field takes it:
    // typing stops here too, rather than a longer text never matching.
    m_edit1->setMaxLength(UserAccounts::PasswordLength);
    upperCaseAsTyped(m_edit2);
    upperCaseAsTyped(m_edit1);
    grid->addWidget(lUser, 0, 0);
    grid->addWidget(m_edit2, 1, 0);
    grid->addWidget(lPass, 2, 0);
    grid->addWidget(m_edit1, 3, 0);
    v->addLayout(grid);
    v->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(40, 0, 40, 0);
    m_bitBtn2 = new QPushButton(u"Sair"_s, body());
    m_bitBtn2->setObjectName(Names::cancel);
    m_bitBtn1 = new QPushButton(u"Confirmar"_s, body());
    m_bitBtn1->setObjectName(Names::confirm);
    // No button may act as the default, so Enter is left to the filter below and never presses a
    // button by itself.
    for (QPushButton *b : {m_bitBtn1, m_bitBtn2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(110);
    }
    buttons->addWidget(m_bitBtn2);
    buttons->addStretch(1);
    buttons->addWidget(m_bitBtn1);
    v->addLayout(buttons);

    connect(m_bitBtn1, &QPushButton::clicked, this, &TFormProtecao::logIn);
    connect(m_bitBtn2, &QPushButton::clicked, this, &TFormProtecao::closeWindow);
    m_edit2->installEventFilter(this);
    m_edit1->installEventFilter(this);
    setTabOrder(m_edit2, m_edit1);
    m_edit2->setFocus();
}

bool TFormProtecao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the name field only moves on. In the password field it clicks Confirmar,
            // which runs logIn through the connection.
            if (watched == m_edit2) {
                m_edit1->setFocus();
                return true;
            }
            if (watched == m_edit1) {
                m_bitBtn1->click();
                return true;
            }
        }
    }
    return TitledWindow::eventFilter(watched, event);
}

void TFormProtecao::logIn()
{
    LoginMatch match;
    LoginGate::Outcome outcome;
    try {
        // The gate checks the name and password against the database and fills match with the name
        // and level it found. A database failure shows its message and changes nothing on screen.
        outcome = m_gate.confirm(m_db, m_edit2->text(), m_edit1->text(), &match);
    } catch (const DbError &e) {
        informarFalha({}, e, this);
        return;
    }
    if (outcome == LoginGate::Success) {
        m_success = true;
        // The session takes the name and level from match, as the gate returned them, not the text
        // that was typed.
        session().operatorName = match.name;
        session().operatorLevel = match.level;
        accept();
        return;
    }
    // While a user waits the password is not even checked: the message says
    // only that.
    if (m_gate.waitSeconds() > 0) {
        informar(m_gate.waitText(), this);
    } else {
        informar(u"Usuário ou Senha -> Está Incorreta"_s, this);
        // The wrong password does not stay on screen; the operator types
        // it again where it goes (the name stays, to correct when wrong).
        m_edit1->clear();
    }
    m_edit1->setFocus();
    // The exhausted case still shows the wait or failure message first. It then beeps, shows its
    // own message and ends as a rejected dialog with exhausted() true, so the caller can end the
    // program.
    if (outcome == LoginGate::Exhausted) {
        QApplication::beep();
        informar(u"Número de tentativas esgotadas."_s, this);
        m_exhausted = true;
        reject();
    }
}

void TFormProtecao::closeWindow()
{
    // Leaves with succeeded() and exhausted() both false.
    reject();
}

} // namespace vellamar::gui
