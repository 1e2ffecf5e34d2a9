// The product groups window on a real database, driven by object name: its
// shape, a group that products use refused with their count, and the
// ribbon commands of the small registries (groups, agreement types,
// suppliers, company) opening their windows for a full-access operator.
#include "core/app/database.h"
#include "core/app/session.h"
#include "gui/main/formprincipal.h"
#include "gui/main/ribbon.h"
#include "gui/registries/formempresa.h"
#include "gui/registries/formforne.h"
#include "gui/registries/formtiporeserva.h"
#include "gui/registries/formtipos.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Products are cleared before groups in each slot, and the groups generator is reset so the first
// saved group gets ID 1.
class TestFormTipos : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Owned by m_fx; cleared before the fixture is released.
    Database *m_db = nullptr;

    // Flattens TIPOS into "ID NOME" strings ordered by ID, for example "1 BEBIDAS", so one
    // QCOMPARE checks the whole table.
    QStringList stored()
    {
        QStringList out;
        const ResultSet rs = m_db->select(u"SELECT ID, NOME FROM TIPOS ORDER BY ID"_s);
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, u"ID"_s) + u" "_s + rs.text(r, u"NOME"_s);
        return out;
    }

private slots:
    void initTestCase()
    {
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
    }
    void cleanupTestCase()
    {
        m_db = nullptr;
        m_fx.reset();
    }
    void init()
    {
        m_db->exec(u"DELETE FROM PRODUTOS"_s);
        m_db->exec(u"DELETE FROM TIPOS"_s);
        // Resetting the generator makes the first group saved through the window get ID 1.
        m_db->exec(u"SET GENERATOR TIPOS TO 0"_s);
    }

    void shapeAndTyping()
    {
        PromptAnswers answers;
        auto w = shownWindow<TFormTipos>(m_fx->logon);
        WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"Grupos / Categorias de Produtos"_s);
        // findChild is used rather than the driver so a missing button yields null and the check
        // can assert its absence.
        QVERIFY(!w->findChild<QToolButton *>(TFormTipos::Names::nameSearch)); // no name search here
        auto *grid = d.find<QTableView>(TFormTipos::Names::recordGrid);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), u"CODIGO"_s);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), u"DESCRIÇÂO"_s);
        QCOMPARE(d.find<QLineEdit>(TFormTipos::Names::description)->maxLength(), 20);

        d.click(TFormTipos::Names::newRecord);
        d.type(TFormTipos::Names::description, u"bebidas"_s);
        // Lower-case typing is shown upper-cased before saving.
        QCOMPARE(d.text(TFormTipos::Names::description), u"BEBIDAS"_s);
        d.click(TFormTipos::Names::save);
        QCOMPARE(stored(), QStringList{u"1 BEBIDAS"_s});
        // The code field shows the generated ID after saving.
        QCOMPARE(d.text(TFormTipos::Names::code), u"1"_s);
        QCOMPARE(answers.messages(), QStringList());
    }

    void groupInUseIsNotDeleted()
    {
        m_db->exec(u"INSERT INTO TIPOS (ID, NOME) VALUES (1, 'BEBIDAS')"_s);
        m_db->exec(u"INSERT INTO TIPOS (ID, NOME) VALUES (2, 'LIMPEZA')"_s);
        // Three products, each with CLASSE 1, so group 1 is used three times and group 2 not at
        // all.
        for (int n : {1, 2, 3})
            m_db->exec(u"INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE) VALUES (:n, :n, 'P', 1)"_s,
                       {{"n", n}});
        PromptAnswers answers;
        // Queues a yes for the delete confirmation; without it the refusal path would not be
        // reached.
        answers.yes();
        auto w = shownWindow<TFormTipos>(m_fx->logon);
        WindowDriver d(w.get());
        // The window opens on the lowest ID, BEBIDAS.
        QCOMPARE(d.text(TFormTipos::Names::description), u"BEBIDAS"_s);
        d.click(TFormTipos::Names::deleteRecord);
        // The confirmation comes first, then the refusal with the product count; neither group is
        // removed.
        QCOMPARE(answers.messages(),
                 (QStringList{u"Deseja Excluir Esse Registro  ?"_s,
                              u"Este registro é usado por 3 produto(s) e não pode ser excluído."_s}));
        QCOMPARE(stored(), (QStringList{u"1 BEBIDAS"_s, u"2 LIMPEZA"_s}));
        QCOMPARE(d.text(TFormTipos::Names::description), u"BEBIDAS"_s);

        // Once no product uses it, it goes.
        m_db->exec(u"UPDATE PRODUTOS SET CLASSE = 2 WHERE ID = 1"_s);
        m_db->exec(u"UPDATE PRODUTOS SET CLASSE = NULL WHERE ID > 1"_s);
        // Each delete asks again, so old messages are cleared and a fresh yes is queued.
        answers.clearMessages();
        answers.yes();
        d.click(TFormTipos::Names::deleteRecord);
        // Only the question appears, with no refusal, and row 1 is gone.
        QCOMPARE(answers.messages(), QStringList{u"Deseja Excluir Esse Registro  ?"_s});
        QCOMPARE(stored(), QStringList{u"2 LIMPEZA"_s});
        // The other group is still in use by one.
        answers.clearMessages();
        answers.yes();
        d.click(TFormTipos::Names::deleteRecord);
        // After the delete the window is on LIMPEZA. value(1) is the second message, and it yields
        // an empty string if that message is absent, so the check fails rather than crashing.
        QCOMPARE(answers.messages().value(1),
                 u"Este registro é usado por 1 produto(s) e não pode ser excluído."_s);
        QCOMPARE(stored(), QStringList{u"2 LIMPEZA"_s});
    }

    // Four commands times operator levels 0 and 1 give eight rows, each named after its window and
    // level.
    void ribbonCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("inAGroup");
        QTest::addColumn<int>("level");
        const struct
        {
            QLatin1StringView command;
            const char *caption;
            QLatin1StringView window;
            bool inAGroup;
        } commands[] = {
            {TFormPrincipal::Names::productGroupsCommand, "Grupo Produtos", TFormTipos::Names::window, true},
            {TFormPrincipal::Names::agreementTypesCommand, "Tipo Convenios ", TFormTipoReserva::Names::window,
             true},
            {TFormPrincipal::Names::suppliersCommand, "Cadastro Fornecedor", TFormForne::Names::window, true},
            {TFormPrincipal::Names::companyCommand, "Cadastro Empresa", TFormEmpresa::Names::window, true},
        };
        for (const auto &c : commands) {
            for (int level : {0, 1}) {
                // qPrintable data is used at once by newRow, which copies the row name.
                QTest::newRow(qPrintable(u"%1 level %2"_s.arg(c.window).arg(level)))
                    << QString(c.command) << QString::fromUtf8(c.caption) << QString(c.window)
                    << c.inAGroup << level;
            }
        }
    }
    void ribbonCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(QString, window);
        QFETCH(bool, inAGroup);
        QFETCH(int, level);
        // Session globals are set before the main window is built, so it sees this operator and
        // level.
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = level;
        // Assigned through the returned reference before the main window is built.
        TFormPrincipal::liveHeartbeatMs() = 0;
        PromptAnswers answers;
        TFormPrincipal principal(m_fx->logon);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        QToolButton *b = principal.command(command);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        // The command counts as available at both levels; only its enabled state depends on the
        // level.
        QVERIFY(principal.commandAvailable(command));
        QCOMPARE(principal.ribbon()->items().contains(b), inAGroup);
        // A button placed in a ribbon group is shown; one outside any group is hidden.
        QCOMPARE(b->isHidden(), !inAGroup);
        // Enabled only for level 0, the full-access operator.
        QCOMPARE(b->isEnabled(), level == 0);
        // At level 1 the disabled button is not clicked, so no window is expected.
        if (level != 0)
            return;
        b->click();
        // Clicking opens exactly one window, recorded by its object name.
        QCOMPARE(answers.windows(), QStringList{window});
        session().operatorLevel = 0;
    }
};

QTEST_MAIN(TestFormTipos)
#include "test_formtipos.moc"
