/*
 * Collects the house's identification and the first user before any login can happen, checks them
 * with validateFirstRun and writes them with writeFirstRun. Each edit is kept in m_fields under a
 * short key. saveFirstRun reads the values by that key, and a refusal names the field to focus by
 * it too. m_written records that the database now holds a user, whether this window wrote it or
 * another workstation did; reject reads it to skip its question, and written() reports it to the
 * caller. Enter confirms from the second password field, the demo box and the confirm button, all
 * through eventFilter.
 */
#include "gui/access/formprimeirouso.h"

#include "core/access/firstrun.h"
#include "core/access/users.h"
#include "core/app/database.h"
#include "gui/access/formprotecao.h"
#include "gui/app/enterastab.h"
#include "gui/app/prompts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormPrimeiroUso::TFormPrimeiroUso(Database &db, QWidget *parent)
    : TitledWindow(u"Primeira Configuração do Vellamar"_s, parent), m_db(db)
{
    setObjectName(Names::window);
    setMinimumWidth(520);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(18, 12, 18, 12);
    auto *intro = new QLabel(u"Bem-vindo ao Vellamar!\n"
                             "Este banco de dados ainda não tem nenhum usuário. Informe os dados do "
                             "estabelecimento e crie o primeiro usuário, que terá acesso total ao sistema."_s,
                             body());
    intro->setObjectName(Names::intro);
    intro->setWordWrap(true);
    v->addWidget(intro);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    // One row per field: the key in m_fields, the object name, the caption, the longest text
    // accepted, and whether the text is masked. Both password fields take
    // UserAccounts::PasswordLength, the same limit the login's password field uses.
    struct F { const char *key; QLatin1StringView object; const char *label; int max; bool password; };
    const F fields[] = {
        {"house", Names::houseName, "Nome do Estabelecimento", 40, false},
        {"address", Names::address, "Endereço", 40, false},
        {"city", Names::city, "Cidade", 20, false},
        {"state", Names::state, "Estado (UF)", 2, false},
        {"user", Names::user, "Usuário", 15, false},
        {"password", Names::password, "Senha", UserAccounts::PasswordLength, true},
        {"password2", Names::passwordAgain, "Repita a Senha", UserAccounts::PasswordLength, true},
    };
    for (const F &f : fields) {
        auto *edit = new QLineEdit(body());
        edit->setObjectName(f.object);
        edit->setMaxLength(f.max);
        if (f.password)
            edit->setEchoMode(QLineEdit::Password);
        // Every field shows capitals as it is typed, passwords included. The login window does the
        // same with its two fields.
        upperCaseAsTyped(edit);
        form->addRow(QString::fromUtf8(f.label), edit);
        m_fields.insert(QString::fromLatin1(f.key), edit);
    }
    v->addLayout(form);

    // The box's caption short enough to stand whole at 1024 pixels; what
    // it loads on the line under it.
    m_demo = new QCheckBox(u"Carregar dados de demonstração"_s, body());
    m_demo->setObjectName(Names::demoData);
    m_demo->setChecked(false);
    v->addWidget(m_demo);
    auto *demoNote = new QLabel(u"(categorias, 12 quartos, formas de pagamento, produtos com estoque)"_s, body());
    demoNote->setObjectName(u"LabelDemonstracao"_s);
    demoNote->setWordWrap(true);
    demoNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    demoNote->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    demoNote->setContentsMargins(22, 0, 0, 0);
    v->addWidget(demoNote);

    auto *buttons = new QHBoxLayout;
    auto *sair = new QPushButton(u"Sair"_s, body());
    sair->setObjectName(Names::cancel);
    auto *ok = new QPushButton(u"Confirmar e Salvar"_s, body());
    ok->setObjectName(Names::confirm);
    // Neither button becomes the default just for having focus, so Enter never presses one by
    // itself; on the confirm button the filter below decides instead.
    for (QPushButton *b : {sair, ok})
        b->setAutoDefault(false);
    buttons->addWidget(sair);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    v->addSpacing(8);
    v->addLayout(buttons);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &TFormPrimeiroUso::saveFirstRun);
    EnterAsTab::install(this);
    // Enter moves from field to field; in the last field, on the box
    // after it and on "Confirmar e Salvar" it confirms.
    QLineEdit *last = m_fields.value(u"password2"_s);
    // These three are marked with enterKeepsKey and watched by eventFilter, which turns a plain
    // Enter on any of them into saveFirstRun.
    m_confirmKeys = {last, m_demo, ok};
    for (QObject *w : m_confirmKeys) {
        w->setProperty("enterKeepsKey", true);
        w->installEventFilter(this);
    }
    m_fields.value(u"house"_s)->setFocus();
}

bool TFormPrimeiroUso::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_confirmKeys.contains(watched)) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        // Only Return or Enter with no modifier other than the keypad one is taken. The keypad's
        // Enter counts, while Shift+Enter or Ctrl+Enter pass on to the base filter. Returning true
        // keeps the key from reaching the control.
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            && !(ke->modifiers() & ~Qt::KeypadModifier)) {
            saveFirstRun();
            return true;
        }
    }
    return TitledWindow::eventFilter(watched, event);
}

bool TFormPrimeiroUso::somethingTyped() const
{
    // Text is trimmed, so a field holding only spaces counts as empty; the demo box is not looked
    // at.
    for (const QLineEdit *e : m_fields)
        if (!e->text().trimmed().isEmpty())
            return true;
    return false;
}

void TFormPrimeiroUso::reject()
{
    // Esc, "Sair" or the close button: what was typed would be lost, so
    // the question stands on "Não".
    if (!m_written && somethingTyped()
        && !perguntarAntesDeExcluir(u"Os dados informados não foram gravados. Deseja sair assim mesmo?"_s, this))
        return;
    // Reached straight away when the data was written or nothing was typed, and otherwise only
    // after the operator agrees to leave.
    TitledWindow::reject();
}

void TFormPrimeiroUso::saveFirstRun()
{
    FirstRunData d;
    d.house = m_fields.value(u"house"_s)->text();
    d.address = m_fields.value(u"address"_s)->text();
    d.city = m_fields.value(u"city"_s)->text();
    d.state = m_fields.value(u"state"_s)->text();
    d.user = m_fields.value(u"user"_s)->text();
    d.password = m_fields.value(u"password"_s)->text();
    d.password2 = m_fields.value(u"password2"_s)->text();
    d.demo = m_demo->isChecked();

    // The checks come before any write. A refusal shows its message and focuses the field whose
    // key it names; a key not in m_fields gives a null pointer, and focus stays where it was. The
    // window stays open with everything as typed.
    try {
        validateFirstRun(d);
    } catch (const FirstRunRefusal &r) {
        informar(r.message(), this);
        if (QLineEdit *e = m_fields.value(r.field()))
            e->setFocus();
        return;
    }
    try {
        writeFirstRun(m_db, d);
    } catch (const UsersExist &) {
        informar(u"Outro terminal já criou o primeiro usuário deste banco de dados. Nada foi alterado aqui; "
                 "entre com um usuário já cadastrado."_s, this);
        // Another workstation got there first. Nothing is written here, but the database now has a
        // user, so m_written is set and the window closes as accepted, letting the login follow
        // without the leaving question.
        m_written = true;
        accept();
        return;
    } catch (const DbError &e) {
        // A database failure leaves m_written false and the window open with its text, so the
        // operator can confirm again.
        informarFalha(u"A configuração não foi gravada."_s, e, this);
        return;
    }
    m_written = true;
    // The user name is repeated trimmed and in capitals; the password is not shown.
    informar(u"Configuração gravada com sucesso.\nEntre agora com o usuário %1 e a senha informada."_s.arg(
                 d.user.trimmed().toUpper()), this);
    accept();
}

} // namespace vellamar::gui
