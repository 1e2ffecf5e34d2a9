/*
 * Editor for the single company record. One line entry is built per company table field, the
 * stored record is loaded into them, and every close tries to save. m_shown holds the values as
 * last loaded or saved, so a window closed unchanged writes nothing. Identity columns are editable
 * and written only when the operator level is not 1. Enter walks to the next enabled entry and
 * then to "Retornar".
 */
#include "gui/registries/formempresa.h"

#include "core/app/database.h"
#include "core/app/errorlog.h"
#include "core/app/refusal.h"
#include "core/app/resultset.h"
#include "core/app/session.h"
#include "core/registries/company.h"
#include "gui/app/prompts.h"
#include "gui/registries/fieldeditors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using vellamar::registries::Record;

namespace vellamar::gui {

namespace {

// Every column not named here gets the "I Estadual" hint.
QString hintOf(const QString &column)
{
    if (column == u"EMPRESA"_s)
        return u"Nome da Empresa"_s;
    if (column == u"ENDERECO"_s)
        return u"Endereço da Empresa"_s;
    if (column == u"CIDADE"_s)
        return u"Cidade"_s;
    if (column == u"ESTADO"_s)
        return u"Estado"_s;
    if (column == u"CNPJ"_s)
        return u"CNPJ"_s;
    return u"I Estadual"_s;
}

} // namespace

TFormEmpresa::TFormEmpresa(Database &db, QWidget *parent)
    : TitledWindow(u"Cadastro do Hotel"_s, parent), m_db(db), m_identity(session().operatorLevel != 1)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(12, 10, 12, 10);
    auto *form = new QGridLayout;
    form->setColumnStretch(1, 1);
    const QStringList &identity = registries::companyIdentityColumns();
    int row = 0;
    // Entries are appended in field order, so m_edits index i matches fields.at(i). Loading and
    // collect() both rely on this.
    for (const registries::Field &f : registries::companyTable().fields) {
        auto *edit = new QLineEdit(body());
        edit->setObjectName(f.objectName);
        edit->setMaxLength(f.maxLength);
        edit->setToolTip(hintOf(f.column));
        keepLetterCase(edit, f.letterCase);
        // The filter handles Enter for moving between fields.
        edit->installEventFilter(this);
        if (identity.contains(f.column))
            edit->setEnabled(m_identity);
        auto *label = new QLabel(f.caption, body());
        label->setObjectName(u"Label"_s + f.column);
        label->setBuddy(edit);
        form->addWidget(label, row, 0);
        form->addWidget(edit, row, 1);
        ++row;
        m_edits << edit;
    }
    v->addLayout(form);
    v->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_retornar = new QPushButton(u"Retornar"_s, body());
    m_retornar->setObjectName(Names::close);
    m_retornar->setToolTip(u"Confirma e retornar ao menu principal"_s);
    m_retornar->setMinimumSize(120, 34);
    buttons->addWidget(m_retornar);
    v->addLayout(buttons);
    connect(m_retornar, &QPushButton::clicked, this, &TFormEmpresa::saveAndClose);

    try {
        const Record stored = registries::readCompany(m_db);
        for (int i = 0; i < m_edits.size(); ++i)
            m_edits[i]->setText(variantText(stored.value(registries::companyTable().fields.at(i).column)));
        // m_loaded is set only when the read succeeds. save() skips writing without it.
        m_loaded = true;
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler o cadastro da empresa."_s, e, this);
        // After a failed read, every entry is disabled so nothing can be typed.
        for (QLineEdit *edit : m_edits)
            edit->setEnabled(false);
    }
    // This is the baseline for the unchanged check, taken after loading or after the failure.
    m_shown = collect();
    resize(480, 300);
}

Record TFormEmpresa::collect() const
{
    Record r;
    const QList<registries::Field> &fields = registries::companyTable().fields;
    for (int i = 0; i < m_edits.size(); ++i) {
        // Shown-only identity columns are left out, so saveCompany never receives them.
        if (registries::companyIdentityColumns().contains(fields.at(i).column) && !m_identity)
            continue; // shown only: never written from here
        r.insert(fields.at(i).column, m_edits.at(i)->text());
    }
    return r;
}

bool TFormEmpresa::save()
{
    // Nothing was loaded, so nothing is written and the window closes freely.
    if (!m_loaded)
        return true;
    const Record values = collect();
    // An unchanged record is not written again.
    if (values == m_shown)
        return true;
    QString why;
    try {
        registries::saveCompany(m_db, values);
    } catch (const Refusal &r) {
        why = r.message();
    } catch (const DbError &e) {
        // A database failure is also logged; a Refusal's message is shown as it stands.
        why = u"O cadastro da empresa não foi gravado.\n"_s + e.userMessage();
        logDbError(session().home, u"Cadastro da empresa: não gravado"_s, e);
    }
    if (!why.isEmpty()) {
        // Told, never dropped: "Não" keeps the window open to correct what
        // was typed; "Sim" leaves without saving (the database may be out
        // of reach, and the operator must not be held here).
        return perguntar(why + u"\n\nSair sem gravar?"_s, this);
    }
    // The new baseline stops a later close from writing the same values again.
    m_shown = values;
    return true;
}

void TFormEmpresa::saveAndClose()
{
    // accept() goes through done(), where the save happens.
    accept();
}

void TFormEmpresa::done(int r)
{
    // Leaving always saves; a refused save keeps the window open with
    // what was typed.
    if (!save())
        return;
    // Returning before this call is what keeps the dialog open.
    TitledWindow::done(r);
}

bool TFormEmpresa::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A watched object that is not one of the entries casts to nullptr and gives -1.
        const int at = m_edits.indexOf(qobject_cast<QLineEdit *>(watched));
        if (at >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Field by field, then "Retornar".
            QWidget *next = m_retornar;
            // Disabled identity entries are skipped. When no enabled entry follows, focus goes to
            // "Retornar".
            for (int i = at + 1; i < m_edits.size(); ++i) {
                if (m_edits.at(i)->isEnabled()) {
                    next = m_edits.at(i);
                    break;
                }
            }
            next->setFocus();
            // The key is consumed, so the dialog does not also act on this Enter.
            return true;
        }
    }
    return TitledWindow::eventFilter(watched, event);
}

} // namespace vellamar::gui
