/*
 * Keeps the system's users. A grid lists the accounts, and a form shows the current user's name, a
 * password field and the access level; a check box switches between storing passwords unencrypted
 * as well or not. Reads go through a RecordCursor over a RecordStore on usersTable(), with a
 * RecordTableModel feeding the grid; adds, changes, deletes and the password setting go through
 * m_accounts, and the cursor is read again after each. showCurrent copies the cursor's record into
 * the form and keeps the values shown; isDirty compares against those, so leaving a row with
 * unconfirmed typing asks first. m_syncing is raised while the cursor reloads, so grid moves
 * caused by the reload do not run onGridRow. m_new marks a user being typed that is not written
 * until Confirmar.
 */
#include "gui/access/formmansen.h"

#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "gui/app/enterastab.h"
#include "gui/app/prompts.h"
#include "gui/registries/fieldeditors.h"
#include "gui/registries/registrywidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using vellamar::registries::LetterCase;
using vellamar::registries::RecordCursor;
using vellamar::registries::RecordTableModel;

namespace vellamar::gui {

namespace {

// The buttons of the top bar share this minimum height of 30.
QPushButton *barButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setMinimumHeight(30);
    return b;
}

} // namespace

TFormManSen::TFormManSen(Database &db, const QString &operatorName, QWidget *parent)
    : TitledWindow(u"Cadastro Usuario do Sistema"_s, parent), m_accounts(db, operatorName),
      m_store(db, usersTable())
{
    setObjectName(Names::window);
    // The cursor takes both the store and the model, so the model has to exist before the cursor
    // is built.
    m_model = std::make_unique<RecordTableModel>(usersTable());
    m_cursor = std::make_unique<RecordCursor>(m_store, *m_model);

    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(8, 6, 8, 8);
    auto *bar = new QHBoxLayout;
    m_novo = barButton(Names::newUser, u"&Novo"_s, body());
    m_excluir = barButton(Names::deleteUser, u"&Excluir"_s, body());
    m_retornar = barButton(Names::cancel, u"&Retornar"_s, body());
    bar->addWidget(m_novo);
    bar->addWidget(m_excluir);
    bar->addStretch(1);
    bar->addWidget(m_retornar);
    v->addLayout(bar);

    auto *form = new QGridLayout;
    form->setColumnStretch(1, 1);
    auto *labelNome = new QLabel(u"Nome"_s, body());
    labelNome->setObjectName(Names::nameCaption);
    m_nome = new QLineEdit(body());
    m_nome->setObjectName(Names::name);
    m_nome->setMaxLength(15);
    keepLetterCase(m_nome, LetterCase::Upper);
    labelNome->setBuddy(m_nome);
    auto *labelSenha = new QLabel(u"Senha"_s, body());
    labelSenha->setObjectName(Names::passwordCaption);
    m_senha = new QLineEdit(body());
    m_senha->setObjectName(Names::password);
    // The password is capped at UserAccounts::PasswordLength and, like the name, goes through
    // keepLetterCase with Upper; the echo mode hides it.
    m_senha->setMaxLength(UserAccounts::PasswordLength);
    m_senha->setEchoMode(QLineEdit::Password);
    keepLetterCase(m_senha, LetterCase::Upper);
    labelSenha->setBuddy(m_senha);
    form->addWidget(labelNome, 0, 0);
    form->addWidget(m_nome, 0, 1);
    form->addWidget(labelSenha, 1, 0);
    form->addWidget(m_senha, 1, 1);
    v->addLayout(form);

    m_nivel = new QGroupBox(u"Tipo de Acesso"_s, body());
    m_nivel->setObjectName(Names::accessLevel);
    auto *levels = new QHBoxLayout(m_nivel);
    m_total = new QRadioButton(u"Acesso total ao sistema"_s, m_nivel);
    m_total->setObjectName(Names::fullAccess);
    m_caixa = new QRadioButton(u"Somente funções de caixa"_s, m_nivel);
    m_caixa->setObjectName(Names::cashOnly);
    // The button group makes the two levels exclusive, with kFullAccess and kCashOnly as their
    // ids.
    auto *group = new QButtonGroup(m_nivel);
    group->addButton(m_total, kFullAccess);
    group->addButton(m_caixa, kCashOnly);
    levels->addWidget(m_total);
    levels->addWidget(m_caixa);
    v->addWidget(m_nivel);

    m_compativel = new QCheckBox(
        u"Compatível com terminais antigos (grava a senha também sem criptografia)"_s, body());
    m_compativel->setObjectName(Names::olderWorkstations);
    v->addWidget(m_compativel);

    auto *bottom = new QHBoxLayout;
    m_grid = makeRecordGrid(m_model.get(), body());
    bottom->addWidget(m_grid, 1);
    m_confirmar = new QPushButton(u"&Confirmar"_s, body());
    m_confirmar->setObjectName(Names::confirm);
    m_confirmar->setMinimumSize(120, 60);
    bottom->addWidget(m_confirmar, 0, Qt::AlignBottom);
    v->addLayout(bottom, 1);

    connect(m_novo, &QPushButton::clicked, this, &TFormManSen::startNewRecord);
    connect(m_confirmar, &QPushButton::clicked, this, &TFormManSen::saveRecord);
    connect(m_excluir, &QPushButton::clicked, this, &TFormManSen::deleteRecord);
    connect(m_retornar, &QPushButton::clicked, this, &QDialog::reject);
    // toggled also fires when the box is set from code, so showPlainPasswordChoice sets it under a
    // QSignalBlocker to keep the shown setting from re-entering this slot.
    connect(m_compativel, &QCheckBox::toggled, this, &TFormManSen::switchPlainPasswords);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { onGridRow(current.row()); });

    EnterAsTab::install(this);
    resize(520, 470);
    // Loads the users and shows the cursor's current one, then shows the stored password setting
    // on the check box.
    reloadAt({});
    showPlainPasswordChoice();
}

TFormManSen::~TFormManSen() = default;

int TFormManSen::chosenLevel() const
{
    // Only a checked cash button gives kCashOnly; any other state, neither button checked
    // included, counts as full access.
    return m_caixa->isChecked() ? kCashOnly : kFullAccess;
}

void TFormManSen::showLevel(int level)
{
    (level == kCashOnly ? m_caixa : m_total)->setChecked(true);
}

bool TFormManSen::isDirty() const
{
    // m_shownPassword is empty after showCurrent and startNewRecord, so any typed password makes
    // the form dirty.
    return m_nome->text() != m_shownName || m_senha->text() != m_shownPassword || chosenLevel() != m_shownLevel;
}

void TFormManSen::reloadAt(const QVariant &key)
{
    // m_syncing stays raised while the cursor reloads, so onGridRow ignores the selection moves
    // this causes; showCurrent runs even after a failed read, so the form matches whatever the
    // cursor holds.
    m_syncing = true;
    try {
        m_cursor->reloadAt(key);
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler os usuários."_s, e, this);
    }
    m_syncing = false;
    showCurrent();
}

void TFormManSen::showCurrent()
{
    m_new = false;
    const registries::Record r = m_cursor->current();
    m_nome->setText(variantText(r.value(u"NOME"_s)));
    // The password is never shown: left empty, it stays as it is.
    m_senha->clear();
    m_senha->setPlaceholderText(u"(sem alteração)"_s);
    // Any level but 1 (a null too) is full access.
    showLevel(variantInt(r.value(u"SISTEMA"_s)) == kCashOnly ? kCashOnly : kFullAccess);
    m_shownName = m_nome->text();
    m_shownPassword = m_senha->text();
    m_shownLevel = chosenLevel();
    // The name of a user is typed only when the user is added.
    m_nome->setEnabled(false);
    // With no users, the password, the level, Confirmar and Excluir are disabled, leaving Novo as
    // the only way forward.
    const bool any = !m_cursor->isEmpty();
    m_senha->setEnabled(any);
    m_nivel->setEnabled(any);
    m_confirmar->setEnabled(any);
    m_excluir->setEnabled(any);
    syncGrid();
}

void TFormManSen::syncGrid()
{
    // While a new user is being typed, no grid row is selected (-1); otherwise the cursor's row
    // is.
    selectGridRow(m_grid, m_new ? -1 : m_cursor->row(), m_syncing);
}

void TFormManSen::onGridRow(int row)
{
    // row is negative when the selection is cleared, as syncGrid does during a new entry.
    if (m_syncing || row < 0)
        return;
    const QVariant key = m_model->keyAt(row);
    // Clicking the current row again does nothing, except during a new entry, where any row leaves
    // it.
    if (!m_new && key == m_cursor->key())
        return;
    // What was typed and not confirmed is not written by moving: asked.
    if (isDirty()) {
        const QString who = m_new ? u"do novo usuário"_s : u"do usuário %1"_s.arg(trimCtl(m_shownName));
        // Answering "Não" drops the typed values and moves on. If the answer is yes and the save
        // fails, the form stays as typed and the grid selection goes back to the row the form
        // shows.
        if (perguntar(u"Salvar as alterações %1?"_s.arg(who), this) && !saveRecord()) {
            syncGrid();
            return;
        }
    }
    m_cursor->moveToKey(key);
    showCurrent();
}

void TFormManSen::startNewRecord()
{
    // The shown values are reset to blank with full access, so typing a name or password makes the
    // form dirty. Excluir stays enabled so the entry can be dropped through deleteRecord's m_new
    // branch.
    m_new = true;
    m_nome->clear();
    m_senha->clear();
    m_senha->setPlaceholderText(QString());
    showLevel(kFullAccess);
    m_shownName.clear();
    m_shownPassword.clear();
    m_shownLevel = kFullAccess;
    m_nome->setEnabled(true);
    m_senha->setEnabled(true);
    m_nivel->setEnabled(true);
    m_confirmar->setEnabled(true);
    m_excluir->setEnabled(true);
    syncGrid();
    m_nome->setFocus();
}

bool TFormManSen::saveRecord()
{
    // Returning true with nothing written, when there are no users or an existing one is
    // unchanged, lets onGridRow go on with the move. A new user is always passed to m_accounts,
    // which refuses what it does not accept.
    if (!m_new && (m_cursor->isEmpty() || !isDirty()))
        return true;
    QVariant key;
    try {
        if (m_new) {
            key = m_accounts.add(m_nome->text(), m_senha->text(), chosenLevel());
        } else {
            key = m_cursor->key();
            m_accounts.change(variantInt(key), m_senha->text(), chosenLevel());
        }
    } catch (const Refusal &r) {
        informar(r.message(), this);
        return false;
    } catch (const DbError &e) {
        informarFalha(u"O usuário não foi gravado."_s, e, this);
        return false;
    }
    // The reload is positioned at the saved user, the new key that add returned or the edited one,
    // so it stays current.
    reloadAt(key);
    return true;
}

void TFormManSen::deleteRecord()
{
    if (m_new) {
        // Nothing of a new user is written yet: dropping it is all there is.
        showCurrent();
        return;
    }
    if (m_cursor->isEmpty())
        return;
    // The refusals come before the question, and the question names the
    // user ("Não" standing).
    const int id = variantInt(m_cursor->key());
    try {
        // An empty question is taken as nothing to ask, and nothing is removed; refusals thrown
        // here come before any question.
        const QString question = m_accounts.removalQuestion(id);
        if (!question.isEmpty() && perguntarAntesDeExcluir(question, this))
            m_accounts.remove(id);
    } catch (const Refusal &r) {
        informar(r.message(), this);
    } catch (const DbError &e) {
        informarFalha(u"O usuário não foi excluído."_s, e, this);
    }
    // In every case the list is read again and the first user is current.
    m_syncing = true;
    // Whether or not the user went, the list is read afresh and the cursor moved to the first
    // user, since the deleted row may no longer exist.
    try {
        m_cursor->reloadAt({});
        m_cursor->first();
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler os usuários."_s, e, this);
    }
    m_syncing = false;
    showCurrent();
}

void TFormManSen::showPlainPasswordChoice()
{
    bool keep = false;
    try {
        // When the setting cannot be read, the box is shown unchecked.
        keep = m_accounts.keepsPlainPasswords();
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler a configuração das senhas."_s, e, this);
    }
    const QSignalBlocker quiet(m_compativel);
    m_compativel->setChecked(keep);
}

void TFormManSen::switchPlainPasswords(bool keep)
{
    // Only switching off is asked about; if the operator declines, the box is put back from the
    // stored setting. Switching on goes ahead unasked.
    if (!keep && !perguntarAntesDeExcluir(
                     u"Deixar de gravar as senhas sem criptografia?\n\nTerminais com versões antigas do programa "
                     "não conseguirão mais entrar no sistema. Faça isso somente depois de atualizar todos os "
                     "terminais."_s,
                     this)) {
        showPlainPasswordChoice();
        return;
    }
    try {
        m_accounts.setKeepPlainPasswords(keep);
        if (keep)
            informar(u"As senhas voltam a ser gravadas para os terminais antigos à medida que cada usuário "
                     "entrar no sistema ou tiver a senha alterada."_s,
                     this);
    } catch (const Refusal &r) {
        informar(r.message(), this);
    } catch (const DbError &e) {
        informarFalha(u"A configuração das senhas não foi gravada."_s, e, this);
    }
    // Whether the write succeeded or was refused, the box is redrawn from what is stored, so it
    // never shows a setting that was not saved.
    showPlainPasswordChoice();
}

void TFormManSen::showEvent(QShowEvent *event)
{
    TitledWindow::showEvent(event);
    // The grid is fitted to the model with fitRecordGrid each time the window is shown.
    fitRecordGrid(m_grid, *m_model);
}

} // namespace vellamar::gui
