#include "gui/registries/formcliente.h"

#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/registries/guests.h"
#include "gui/app/prompts.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using vellamar::registries::CpfDigits;
using vellamar::registries::Record;

namespace vellamar::gui {

namespace {

// The box layout under root that holds w; nullptr when none does.
QBoxLayout *layoutHolding(QLayout *root, QWidget *w)
{
    if (!root)
        return nullptr;
    if (auto *box = qobject_cast<QBoxLayout *>(root); box && box->indexOf(w) >= 0)
        return box;
    for (int i = 0; i < root->count(); ++i) {
        if (QBoxLayout *found = layoutHolding(root->itemAt(i)->layout(), w))
            return found;
    }
    return nullptr;
}

} // namespace

TFormCliente::TFormCliente(Database &db, QWidget *parent)
    : RegistryWindow(db, registries::guestsTable(), u"Cadastro de Hospedes"_s, parent)
{
    setObjectName(Names::window);
    enableSearch(u"Pesquisa"_s, 78);
    setDeleteQuestion(u"Deseja Excluir Esse Cliente ?"_s);
    arrange();
    m_cpf = qobject_cast<QLineEdit *>(editor(u"CNPJ"_s));
    m_cpf->installEventFilter(this);
    // Only digits, with dots, dash, slash or blanks if the operator likes:
    // a letter is not taken (a foreign document goes in "RG").
    m_cpf->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9./\\- ]*"_s), m_cpf));
    resize(620, 580);
    load();
}

void TFormCliente::arrange()
{
    // The bar reads "Novo ", "Pesquisa", "Exluir", the navigator; "Retornar"
    // sits at the bottom left, across from "Confirmar e Salvar".
    auto *novo = findChild<QToolButton *>(RegistryWindow::Names::newRecord);
    auto *excluir = findChild<QToolButton *>(RegistryWindow::Names::deleteRecord);
    auto *retornar = findChild<QToolButton *>(RegistryWindow::Names::close);
    auto *pesquisa = findChild<QToolButton *>(RegistryWindow::Names::nameSearch);
    auto *salvar = findChild<QPushButton *>(Names::save);
    novo->setObjectName(Names::newRecord);
    excluir->setObjectName(Names::deleteRecord);
    retornar->setObjectName(Names::close);
    pesquisa->setObjectName(Names::nameSearch);
    if (QBoxLayout *bar = layoutHolding(body()->layout(), novo)) {
        bar->removeWidget(pesquisa);
        bar->insertWidget(bar->indexOf(novo) + 1, pesquisa);
        if (QBoxLayout *bottom = layoutHolding(body()->layout(), salvar)) {
            bar->removeWidget(retornar);
            bottom->insertWidget(0, retornar);
        }
    }
    // The fields in rows: name; address; number, city and state; CEP and
    // nationality; mobile and telephone; e-mail; CPF and RG.
    const QList<QStringList> rows = {{u"ID"_s},
                                     {u"NOME"_s},
                                     {u"ENDERECO"_s},
                                     {u"NUMERO"_s, u"CIDADE"_s, u"ESTADO"_s},
                                     {u"CEP"_s, u"NACIONALIDADE"_s},
                                     {u"FONE"_s, u"FAX"_s},
                                     {u"EMAIL"_s},
                                     {u"CNPJ"_s, u"ESTADUAL"_s}};
    QGridLayout *form = formLayout();
    for (const QStringList &row : rows) {
        for (const QString &column : row) {
            form->removeWidget(caption(column));
            form->removeWidget(editor(column));
        }
    }
    constexpr int lastColumn = 5; // three caption/entry pairs at most
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        for (int i = 0; i < row.size(); ++i) {
            const int span = i == row.size() - 1 ? lastColumn - 2 * i : 1;
            form->addWidget(caption(row.at(i)), r, 2 * i);
            form->addWidget(editor(row.at(i)), r, 2 * i + 1, 1, span);
        }
    }
    form->setColumnStretch(1, 2);
    form->setColumnStretch(3, 3);
    form->setColumnStretch(5, 1);

    // "Novo " starts in the CPF field: the look-up comes first.
    connect(novo, &QToolButton::clicked, this, [this] {
        if (isNew())
            m_cpf->setFocus(Qt::OtherFocusReason);
    });
}

void TFormCliente::recordShown(const Record &values)
{
    m_shown = values;
}

void TFormCliente::restoreShown()
{
    for (const registries::Field &f : store().tableSpec().fields) {
        if (auto *e = qobject_cast<QLineEdit *>(editor(f.column))) {
            e->setText(registries::RecordTableModel::display(f, m_shown.value(f.column)));
            e->setCursorPosition(0);
        }
    }
}

bool TFormCliente::cpfAccepted(const QString &cpf)
{
    if (registries::checkCpf(cpf) != CpfDigits::Invalid || cpf == m_acceptedCpf
        || cpf == registries::cpfAsTyped(variantText(m_shown.value(u"CNPJ"_s))))
        return true;
    if (!perguntarAntesDeExcluir(u"O CPF %1 tem os dígitos verificadores errados. Manter assim mesmo?"_s.arg(cpf), this))
        return false;
    m_acceptedCpf = cpf;
    return true;
}

bool TFormCliente::lookUpCpfOnLeave()
{
    if (m_inExit)
        return true;
    m_inExit = true;
    const auto done = qScopeGuard([this] { m_inExit = false; });
    const QString typed = registries::cpfAsTyped(m_cpf->text());
    if (typed.isEmpty())
        return true;
    if (registries::cpfHasLetters(typed)
        && typed != registries::cpfAsTyped(variantText(m_shown.value(u"CNPJ"_s)))) {
        informar(registries::cpfLettersRefusal(), this);
        m_cpf->setFocus(Qt::OtherFocusReason);
        m_cpf->selectAll();
        return false;
    }
    QVariant found;
    try {
        found = registries::guestWithCpf(store().db(), typed);
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível procurar o CPF."_s, e, this);
        return true;
    }
    const QVariant current = isNew() ? QVariant() : cursor().key();
    if (found.isValid() && found != current) {
        // Another guest has this CPF: that guest is brought up. What was
        // typed into the guest shown (the CPF aside, which is the other
        // guest's) is saved or dropped as the operator says.
        const QString typedText = m_cpf->text();
        m_cpf->setText(registries::RecordTableModel::display(*store().tableSpec().field(u"CNPJ"_s),
                                                            m_shown.value(u"CNPJ"_s)));
        if (isDirty()) {
            if (perguntar(u"Salvar as alterações do hóspede atual?"_s, this)) {
                if (!saveRecord()) {
                    m_cpf->setText(typedText);
                    m_cpf->setFocus(Qt::OtherFocusReason);
                    return false;
                }
            } else {
                restoreShown();
            }
        }
        if (!goToKey(found))
            return false;
        // The CPF as typed, leading zeros and all (a guest stored without
        // them gets them back when saved).
        if (registries::cpfAsTyped(m_cpf->text()) != typed)
            m_cpf->setText(typed);
        informar(u"O CPF %1 já está cadastrado: é do hóspede %2, que está na tela."_s.arg(
                     typed, trimCtl(variantText(m_shown.value(u"NOME"_s)))),
                 this);
        return true;
    }
    if (found.isValid())
        return true; // the guest's own CPF
    if (!cpfAccepted(typed)) {
        m_cpf->setFocus(Qt::OtherFocusReason);
        m_cpf->selectAll();
        return false;
    }
    return true;
}

void TFormCliente::validate(Record &values, bool)
{
    const QString typedCpf = variantText(values.value(u"CNPJ"_s));
    if (registries::cpfHasLetters(typedCpf)
        && registries::cpfAsTyped(typedCpf) != registries::cpfAsTyped(variantText(m_shown.value(u"CNPJ"_s))))
        throw Refusal(registries::cpfLettersRefusal() + u" Nada foi gravado."_s);
    const QString cpf = registries::cpfAsTyped(typedCpf);
    if (!cpf.isEmpty() && !cpfAccepted(cpf))
        throw Refusal(u"Corrija o CPF %1 (dígitos verificadores errados). Nada foi gravado."_s.arg(cpf));
    values.insert(u"CNPJ"_s, cpf);
}

bool TFormCliente::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cpf && event->type() == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
            || reason == Qt::ShortcutFocusReason) {
            // Kept in the field: the entry keeps its focus and selection, as
            // if it had never been left.
            if (!lookUpCpfOnLeave() && m_cpf->hasFocus())
                return true;
        }
    }
    return RegistryWindow::eventFilter(watched, event);
}

} // namespace vellamar::gui
