// The users' window driven by object name on a real database: its shape,
// "&Novo" then "&Retornar" (or "&Confirmar" with blank fields) leaving no
// user that an empty login would open, the level stored as 0/1 and shown,
// names refused when taken, the user logged in and the last user with full
// access kept, a stored password never shown, the switch for older
// workstations' plain passwords, and the ribbon command.
#include "core/access/login.h"
#include "core/access/passwords.h"
#include "core/app/database.h"
#include "core/app/session.h"
#include "gui/access/formmansen.h"
#include "gui/main/formprincipal.h"
#include "gui/registries/registrywidgets.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;
using Names = TFormManSen::Names;

// Drives the users' window by object name against a database set up fresh for each test. init
// builds the fixture and a PromptAnswers that records every message and returns queued answers.
// Each test seeds QUILLON through insertUser, opens the window for a given operator, and clicks or
// types through WindowDriver. Results are read three ways: stored() turns the table into
// comparable strings, LoginGate shows whether a name and password really open, and the recorded
// prompts show what was asked. cleanup releases the prompts before the fixture.
class TestFormManSen : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Borrowed from the fixture; valid only between init and cleanup.
    Database *m_db = nullptr;
    // Made anew in each init, so every test starts with no recorded messages and no queued
    // answers.
    std::unique_ptr<PromptAnswers> m_prompts;

    void insertUser(int id, const char *nome, const char *senha, const QVariant &sistema)
    {
        // MASTER is always 'N'; SISTEMA is a QVariant so a null level can be stored, as refusals
        // does for full access.
        m_db->exec(u"INSERT INTO QUILLON (ID, NOME, SENHA, MASTER, SISTEMA) VALUES (:id, :n, :s, 'N', :l)"_s,
                   {{"id", id}, {"n", QString::fromLatin1(nome)}, {"s", QString::fromLatin1(senha)}, {"l", sistema}});
        // Moves the SENHA generator to the last id inserted, so the window's next new user gets id
        // + 1 (BIA becomes 2 after ADM is 1).
        m_db->exec(u"SET GENERATOR SENHA TO %1"_s.arg(id));
    }
    QStringList stored()
    {
        QStringList out;
        // Ordered by ID so lists compare in a stable order.
        const ResultSet rs = m_db->select(u"SELECT ID, NOME, SENHA, SISTEMA FROM QUILLON ORDER BY ID"_s);
        // Each row becomes "ID NOME SENHA SISTEMA", e.g. "1 ADM X 0" for a plain password, or "2
        // BIA - 1" for a closed one at cash level.
        for (int r = 0; r < rs.rowCount(); ++r)
            // A closed SENHA (random each time) shows as "-".
            out << u"%1 %2 %3 %4"_s.arg(rs.text(r, u"ID"_s), rs.text(r, u"NOME"_s),
                                         isClosedPlainValue(rs.text(r, u"SENHA"_s)) ? u"-"_s : rs.text(r, u"SENHA"_s),
                                         rs.isNull(r, u"SISTEMA"_s) ? u"null"_s : rs.text(r, u"SISTEMA"_s));
        return out;
    }
    // True when an empty name and an empty password are accepted on the fixture's logon
    // connection, which is what a blank user saved by mistake would allow.
    bool emptyLoginOpens()
    {
        LoginGate gate;
        // No match is needed; only the result counts.
        return gate.confirm(m_fx->logon, QString(), QString(), nullptr) == LoginGate::Success;
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    void shape()
    {
        // Level 0 is full access and 1 is cash only.
        insertUser(1, "ADM", "X", 0);
        insertUser(2, "CAIXA", "Y", 1);
        // The second argument is the operator in use, the user who can't be deleted.
        TFormManSen w(*m_db, u"ADM"_s);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        QCOMPARE(w.windowTitle(), u"Cadastro Usuario do Sistema"_s);
        // Each object name is paired with its caption; "&" marks the keyboard shortcut letter.
        const std::pair<QLatin1StringView, const char *> buttons[] = {
            {Names::newUser, "&Novo"},
            {Names::deleteUser, "&Excluir"},
            {Names::cancel, "&Retornar"},
            {Names::confirm, "&Confirmar"},
            {Names::fullAccess, "Acesso total ao sistema"},
            {Names::cashOnly, "Somente funções de caixa"}};
        for (const auto &[name, caption] : buttons)
            QCOMPARE(d.find<QAbstractButton>(name)->text(), QString::fromUtf8(caption));
        QCOMPARE(d.find<QGroupBox>(Names::accessLevel)->title(), u"Tipo de Acesso"_s);
        auto *grid = d.find<QTableView>(RegistryWidgetNames::recordGrid);
        QCOMPARE(grid->model()->columnCount(), 2);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), u"NOME"_s);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), u"CRIPTY"_s);
        // Row 1 is CAIXA, so the CRIPTY column holds its level, 1.
        QCOMPARE(grid->model()->index(1, 1).data().toString(), u"1"_s);
        auto *nome = d.find<QLineEdit>(Names::name);
        auto *senha = d.find<QLineEdit>(Names::password);
        QCOMPARE(nome->text(), u"ADM"_s);
        // The stored password is never read back into the window.
        QCOMPARE(senha->text(), QString());
        QCOMPARE(senha->placeholderText(), u"(sem alteração)"_s);
        auto *compativel = d.find<QCheckBox>(Names::olderWorkstations);
        QCOMPARE(compativel->text(), u"Compatível com terminais antigos (grava a senha também sem criptografia)"_s);
        QVERIFY(!compativel->isChecked()); // a new house keeps no plain password
        QVERIFY(!nome->isEnabled()); // a name is typed only for a new user
        QCOMPARE(nome->maxLength(), 15);
        QCOMPARE(senha->maxLength(), 10);
        QCOMPARE(senha->echoMode(), QLineEdit::Password);
        QVERIFY(d.find<QRadioButton>(Names::fullAccess)->isChecked());
        // Choosing CAIXA's row loads its name and level into the editors.
        d.clickRow(RegistryWidgetNames::recordGrid, 1, 0);
        QCOMPARE(nome->text(), u"CAIXA"_s);
        QVERIFY(d.find<QRadioButton>(Names::cashOnly)->isChecked());
        // Opening the window and moving between rows asks nothing.
        QVERIFY(m_prompts->messages().isEmpty());
    }

    // Each row is a control that ends a new user before anything is typed.
    void novoLeavesNoEmptyLogin_data()
    {
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("Retornar") << QString(Names::cancel);
        QTest::newRow("close button") << QString(TitledWindow::Names::close);
        QTest::newRow("Excluir") << QString(Names::deleteUser);
        QTest::newRow("Confirmar with nothing typed") << QString(Names::confirm);
    }
    void novoLeavesNoEmptyLogin()
    {
        QFETCH(QString, leaveBy);
        insertUser(1, "ADM", "X", 0);
        TFormManSen w(*m_db, u"ADM"_s);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        // New-user mode: the name is enabled, blank and focused.
        d.click(Names::newUser);
        auto *nome = d.find<QLineEdit>(Names::name);
        QVERIFY(w.isNew());
        QVERIFY(nome->isEnabled());
        QCOMPARE(QApplication::focusWidget(), nome);
        QCOMPARE(nome->text(), QString());
        d.click(leaveBy);
        // Only ADM is left and the generator is still 1, so leaving used up no id.
        QCOMPARE(stored(), QStringList{u"1 ADM X 0"_s});
        QCOMPARE(m_db->scalar(u"SELECT GEN_ID(SENHA, 0) FROM RDB$DATABASE"_s).toInt(), 1);
        QVERIFY(!emptyLoginOpens());
        // Only the blank confirm speaks; the other ways leave without a message.
        if (leaveBy == Names::confirm)
            QCOMPARE(m_prompts->messages(), QStringList{u"Preencha \"Nome\". Nada foi gravado."_s});
        else
            QVERIFY(m_prompts->messages().isEmpty());
    }

    // The radio to click and the SISTEMA value it should store.
    void addWithLevel_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("level");
        QTest::newRow("full access") << QString(Names::fullAccess) << 0;
        QTest::newRow("cash only") << QString(Names::cashOnly) << 1;
    }
    void addWithLevel()
    {
        QFETCH(QString, radio);
        QFETCH(int, level);
        insertUser(1, "ADM", "X", 0);
        TFormManSen w(*m_db, u"ADM"_s);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        auto *grid = d.find<QTableView>(RegistryWidgetNames::recordGrid);
        d.click(Names::newUser);
        // Enter moves on like Tab; what is typed shows in capitals.
        QTest::keyClicks(d.find<QLineEdit>(Names::name), u"bia"_s);
        QTest::keyClick(d.find<QLineEdit>(Names::name), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(Names::password));
        // The quote is kept as typed, apart from capitals, and later opens the login.
        QTest::keyClicks(d.find<QLineEdit>(Names::password), u"a'b"_s);
        QCOMPARE(d.text(Names::password), u"A'B"_s);
        d.click(radio);
        QCOMPARE(stored(), QStringList{u"1 ADM X 0"_s}); // nothing before "&Confirmar"
        d.click(Names::confirm);
        // BIA takes id 2 from the generator; its SENHA is stored closed, so stored() shows "-".
        QCOMPARE(stored(), (QStringList{u"1 ADM X 0"_s, u"2 BIA - %1"_s.arg(level)}));
        QCOMPARE(d.text(Names::password), QString());
        QVERIFY(!w.isNew());
        QVERIFY(!d.find<QLineEdit>(Names::name)->isEnabled());
        // The grid moves to the row just saved.
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QString::number(level));
        // The login opens with it, at that level.
        LoginMatch match;
        LoginGate gate;
        // (On a connection of its own: a login sets its connection's level.)
        auto elsewhere = secondConnection(*m_db);
        // The name and password are typed in lower case, yet they match BIA's capitalised row.
        QCOMPARE(gate.confirm(*elsewhere, u"bia"_s, u"a'b"_s, &match), LoginGate::Success);
        QCOMPARE(match.level, level);
        // Shown again from the row: away and back.
        d.clickRow(RegistryWidgetNames::recordGrid, 0, 0);
        QVERIFY(d.find<QRadioButton>(Names::fullAccess)->isChecked());
        d.clickRow(RegistryWidgetNames::recordGrid, 1, 0);
        QVERIFY(d.find<QRadioButton>(level == 1 ? Names::cashOnly : Names::fullAccess)->isChecked());

        // The level changed on an existing user; its password stays.
        d.click(level == 1 ? Names::fullAccess : Names::cashOnly);
        d.click(Names::confirm);
        // The password editor was blank, so SENHA is kept and the same password still opens.
        QCOMPARE(stored().last(), u"2 BIA - %1"_s.arg(1 - level));
        QCOMPARE(gate.confirm(*elsewhere, u"bia"_s, u"a'b"_s, &match), LoginGate::Success);
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void movingWithTypedChanges_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("after");
        // "Sim" writes ADM's typed password, closed, at cash level 1; "Não" leaves ADM as seeded.
        QTest::newRow("Sim saves") << u"S"_s << QStringList{u"1 ADM - 1"_s, u"2 ZE Z 0"_s};
        QTest::newRow("Não drops") << u"N"_s << QStringList{u"1 ADM X 0"_s, u"2 ZE Z 0"_s};
    }
    void movingWithTypedChanges()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, after);
        insertUser(1, "ADM", "X", 0);
        insertUser(2, "ZE", "Z", 0);
        // The window opens on the first row, ADM, even though ZE is the operator, so the typing
        // below changes ADM.
        TFormManSen w(*m_db, u"ZE"_s);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        auto *senha = d.find<QLineEdit>(Names::password);
        // Selecting everything first makes the keys replace whatever the field holds.
        senha->selectAll();
        QTest::keyClicks(senha, u"nova"_s);
        d.click(Names::cashOnly);
        // The answer is queued before the row change that asks for it.
        m_prompts->answer(answer);
        d.clickRow(RegistryWidgetNames::recordGrid, 1, 0);
        QCOMPARE(m_prompts->messages(), QStringList{u"Salvar as alterações do usuário ADM?"_s});
        QCOMPARE(stored(), after);
        // Both answers finish the move to ZE and leave nothing pending.
        QCOMPARE(d.text(Names::name), u"ZE"_s);
        QVERIFY(!w.isDirty());
        LoginGate gate;
        // The typed "nova" was stored in capitals, so "NOVA" opens only when the answer was "Sim".
        QCOMPARE(gate.confirm(m_fx->logon, u"ADM"_s, u"NOVA"_s, nullptr),
                 answer == u"S"_s ? LoginGate::Success : LoginGate::Failed);
    }

    // "Compatível com terminais antigos": ticking it needs no question;
    // clearing it asks (default "Não") and then closes every SENHA.
    void plainPasswordSwitch()
    {
        insertUser(1, "ADM", "X", 0);
        TFormManSen w(*m_db, u"ADM"_s);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        auto *compativel = d.find<QCheckBox>(Names::olderWorkstations);
        // The switch is kept in EMPRESA.SENHACOMPAT as "S" or "N".
        auto setting = [&] { return m_db->scalar(u"SELECT SENHACOMPAT FROM EMPRESA"_s).toString(); };

        // Ticking shows only a notice, not a question.
        compativel->click();
        QVERIFY(compativel->isChecked());
        QCOMPARE(setting(), u"S"_s);
        QCOMPARE(m_prompts->messages(),
                 QStringList{u"As senhas voltam a ser gravadas para os terminais antigos à medida que cada usuário "
                             "entrar no sistema ou tiver a senha alterada."_s});
        // A new password is written plain now.
        d.find<QLineEdit>(Names::password)->setText(u"NOVA"_s);
        d.click(Names::confirm);
        // With the switch on, SENHA is stored plain, so "NOVA" shows instead of "-".
        QCOMPARE(stored(), QStringList{u"1 ADM NOVA 0"_s});

        m_prompts->clearMessages();
        // "Não" leaves the box ticked and the stored password unchanged.
        m_prompts->no();
        compativel->click();
        QCOMPARE(m_prompts->asked().size(), 1);
        QVERIFY(m_prompts->messages().first().startsWith(u"Deixar de gravar as senhas sem criptografia?"_s));
        QVERIFY(compativel->isChecked());
        QCOMPARE(stored(), QStringList{u"1 ADM NOVA 0"_s});

        // "Sim" sets the switch to "N" and closes the plain SENHA, and the closed value still
        // opens the login.
        m_prompts->yes();
        compativel->click();
        QVERIFY(!compativel->isChecked());
        QCOMPARE(setting(), u"N"_s);
        QCOMPARE(stored(), QStringList{u"1 ADM - 0"_s});
        LoginGate gate;
        QCOMPARE(gate.confirm(m_fx->logon, u"ADM"_s, u"NOVA"_s, nullptr), LoginGate::Success);
    }

    void refusals()
    {
        // ADM is stored with a null level; the refusals below count it as the only full-access
        // user.
        insertUser(1, "ADM", "X", QVariant()); // null: full access
        insertUser(2, "caixa", "Y", 1);
        // The operator is "caixa" in lower case.
        TFormManSen w(*m_db, u"caixa"_s);
        QVERIFY(showActive(&w));
        const WindowDriver d(&w);
        auto *grid = d.find<QTableView>(RegistryWidgetNames::recordGrid);
        const QStringList before = stored();

        // A name already taken, in another case.
        d.click(Names::newUser);
        // "CAIXA" clashes with the stored "caixa"; the name check ignores case.
        QTest::keyClicks(d.find<QLineEdit>(Names::name), u"CAIXA"_s);
        QTest::keyClicks(d.find<QLineEdit>(Names::password), u"1"_s);
        d.click(Names::confirm);
        QCOMPARE(m_prompts->messages(), QStringList{u"Já existe um usuário com o nome CAIXA. Nada foi gravado."_s});
        QVERIFY(w.isNew()); // what was typed stays to correct
        QCOMPARE(d.text(Names::name), u"CAIXA"_s);
        // Excluir on an unsaved new user throws it away without asking.
        d.click(Names::deleteUser); // drops the new user
        QVERIFY(!w.isNew());
        QCOMPARE(stored(), before);

        // The last user with full access, and the user logged in: refused
        // at once, without a question first.
        m_prompts->clearMessages();
        // Row 0 is ADM, the last full-access user; row 1 is caixa, the operator. Both are refused
        // before any question.
        d.clickRow(RegistryWidgetNames::recordGrid, 0, 0);
        d.click(Names::deleteUser);
        d.clickRow(RegistryWidgetNames::recordGrid, 1, 0);
        d.click(Names::deleteUser);
        QCOMPARE(m_prompts->messages(),
                 (QStringList{u"ADM é o último usuário com acesso total ao sistema e não pode ser excluído."_s,
                              u"caixa é o usuário que está usando o sistema e não pode ser excluído."_s}));
        QCOMPARE(stored(), before);

        // "Não" deletes nothing; with another full-access user ADM goes.
        insertUser(3, "ZE", "Z", 0);
        m_prompts->clearMessages();
        m_prompts->no();
        // The window reads the list again and shows ZE; ADM, the first row, is current when it
        // asks.
        d.click(Names::deleteUser); // the list is read again, the first user current
        QCOMPARE(stored().size(), 3);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(d.text(Names::name), u"ADM"_s);
        QCOMPARE(m_prompts->asked().last().messageKind, u"2N"_s); // "Não" standing
        m_prompts->yes();
        d.click(Names::deleteUser);
        // Both questions were recorded: the one answered "Não" and the one answered "Sim".
        QCOMPARE(m_prompts->messages(), (QStringList{u"Excluir o usuário ADM?"_s, u"Excluir o usuário ADM?"_s}));
        QCOMPARE(stored(), (QStringList{u"2 caixa Y 1"_s, u"3 ZE Z 0"_s}));
        // After the delete, the first remaining row, caixa, becomes current.
        QCOMPARE(d.text(Names::name), u"caixa"_s); // the first user is current
    }

    void ribbonOpensIt()
    {
        insertUser(1, "MARIA", "X", 0);
        // The session operator is set before the main window is built; the users' window takes it
        // from there.
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = 0;
        TFormPrincipal::liveHeartbeatMs() = 0;
        TFormPrincipal principal(m_fx->logon);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        QToolButton *command = principal.command(TFormPrincipal::Names::usersCommand);
        QCOMPARE(command->text(), u"Cadastro Usúario"_s);
        QVERIFY(command->isEnabled());
        // The operator of the session is the one the window keeps.
        m_prompts->window(Names::window, [&](WindowDriver &d) { d.click(Names::deleteUser); });
        QTest::mouseClick(command, Qt::LeftButton);
        QCOMPARE(m_prompts->windows(), QStringList{Names::window});
        QCOMPARE(m_prompts->messages(),
                 (QStringList{u"MARIA é o usuário que está usando o sistema e não pode ser excluído."_s}));
        // The refusal left MARIA stored.
        QCOMPARE(stored(), QStringList{u"1 MARIA X 0"_s});
    }
};

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFormManSen)
#include "test_formmansen.moc"
