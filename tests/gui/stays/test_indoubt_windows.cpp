// The windows when the connection is cut while their work is committed:
// check-in, moving a stay to another room, closing the account and the
// cash. They must say that the
// outcome is unknown, reconnect, and then tell what the database holds,
// instead of "nada foi gravado" for work the server kept.
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "gui/app/prompts.h"
#include "gui/cash/formcaixa.h"
#include "gui/stays/formcheckin.h"
#include "gui/stays/formfecharconta.h"
#include "gui/stays/formtrocaapto.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Each test runs once per row from columns(), so the same window is checked four ways: embedded or
// server database, crossed with a cut just before or just after the commit. The windows are driven
// through their object names, and their prompts are captured instead of shown.
class TestInDoubtWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;
    // m_db is the windows' own connection and the one the hook cuts. m_other is a second
    // connection that survives the cut: it ends m_db's attachment and afterwards reads what the
    // database really holds.
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Database> m_other;
    Database *m_logon = nullptr;
    // Every prompt text the windows show, in order; expectTold checks it.
    QStringList m_messages;

    // Counts go through m_other, so each check sees what was committed, whatever state the cut
    // connection is left in.
    int count(const QString &sql) { return variantInt(m_other->scalar(sql)); }

    // The connection is ended on the server just before the commit goes
    // (the server never gets it), or just after it was accepted (the
    // answer is what is lost).
    void cutAtCommit(bool afterCommit)
    {
        // The attachment id is read before the hook is armed, while m_db still works, so the hook
        // can name this attachment to the monitoring table.
        const qlonglong mine = m_db->scalar(u"select CURRENT_CONNECTION from RDB$DATABASE"_s).toLongLong();
        m_db->setTestHook([this, mine, afterCommit](Database::Step step) {
            // The hook is called at every step the database reports, and it acts only at the
            // chosen one.
            const bool now = afterCommit ? step == Database::Step::AfterCommit : step == Database::Step::BeforeCommit;
            if (!now)
                return;
            // The hook is cleared before it acts, so it fires only once. The window's reconnection
            // and its re-read of the database then run without being cut again.
            m_db->setTestHook({});
            // Deleting this row from Firebird's MON$ATTACHMENTS through the other connection ends
            // m_db's attachment on the server side.
            m_other->exec(u"delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :id"_s, {{"id", mine}});
            // In the after-commit case the server already holds the work, so a lost-connection
            // error is thrown here to make the window lose the commit's answer. In the
            // before-commit case nothing is thrown; the commit then runs on an attachment that is
            // already ended.
            if (afterCommit)
                throw DbError(u"A conexão com o banco de dados foi perdida."_s,
                              u"Error reading data from the connection."_s, u"-902"_s);
        });
    }

    // Rows shared by every test: four in all, two database kinds times two cut points.
    static void columns()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("afterCommit");
        QTest::newRow("embedded, cut before commit") << false << false;
        QTest::newRow("embedded, cut after the server committed") << false << true;
        QTest::newRow("server, cut before commit") << true << false;
        QTest::newRow("server, cut after the server committed") << true << true;
    }

    void prepare()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        // Each row gets a fresh home and database, so work committed in one row never shows up in
        // the next.
        m_home = std::make_unique<TempHome>();
        m_db = freshDatabase(*m_home, server ? testServer() : QString());
        m_other = secondConnection(*m_db);
        m_logon = m_db.get();
        session().operatorName = u"MARIA"_s;
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0005', 'CINCO', 1, 0)"_s);
        // 0005 starts free (bloqueado 0), and 0007 starts occupied with nota 31. The transfer and
        // account tests act on 0007, and the transfer's one possible target is 0005.
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado, nota) values ('0007', 'SETE', 1, 1, 31)"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (1, 'DINHEIRO')"_s);
        m_messages.clear();
        // Every prompt is answered "S", so the windows go on through any question they ask. Each
        // text is also kept for expectTold.
        Prompts::setHandler([this](const PromptRequest &r) -> std::optional<QString> {
            m_messages << r.text;
            return u"S"_s;
        });
    }

    // Exactly two prompts are expected: first the doubt, then, after the reconnection, what the
    // database holds. heldNow is matched only as a prefix, so the text may go on after it.
    void expectTold(const QString &unknown, const QString &heldNow)
    {
        QCOMPARE(m_messages.size(), 2);
        QVERIFY2(m_messages[0].startsWith(u"Não foi possível saber se "_s + unknown), qPrintable(m_messages[0]));
        QVERIFY2(m_messages[1].startsWith(u"A conexão voltou. "_s + heldNow), qPrintable(m_messages[1]));
        // The first word is the doubt, never a verdict.
        QVERIFY(!m_messages[0].contains(u"não foi"_s));
    }

private slots:
    void cleanup()
    {
        // The handler is dropped first, and the temporary home goes last, after both connections
        // that use it are gone.
        Prompts::clearHandler();
        m_logon = nullptr;
        m_db.reset();
        m_other.reset();
        m_home.reset();
    }

    void checkIn_data() { columns(); }
    void checkIn()
    {
        QFETCH(bool, afterCommit);
        prepare();
        TFormCheckIn w(*m_logon, u"0005"_s, u"CINCO"_s);
        w.show();
        // The hook is armed only after the window is shown, so the cut hits the confirm's commit
        // and nothing before it.
        cutAtCommit(afterCommit);
        QTest::mouseClick(w.findChild<QPushButton *>(TFormCheckIn::Names::confirm), Qt::LeftButton);
        // Example: in the after-commit row the second message says "foi gravado" and the room
        // counts 1; in the before-commit row it says "não foi gravado" and the room counts 0.
        expectTold(u"o check-in do apartamento 0005 foi gravado"_s,
                   afterCommit ? u"O check-in do apartamento 0005 foi gravado."_s
                               : u"O check-in do apartamento 0005 não foi gravado."_s);
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0005'"_s), afterCommit ? 1 : 0);
        // Recorded: the window is done. Not recorded: it stays open to try again.
        QCOMPARE(w.result() == QDialog::Accepted, afterCommit);
        if (!afterCommit) {
            m_messages.clear();
            // The second try runs on a working connection: no prompt at all, and the room becomes
            // occupied.
            QTest::mouseClick(w.findChild<QPushButton *>(TFormCheckIn::Names::confirm), Qt::LeftButton);
            QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u" | "_s)));
            QCOMPARE(count(u"select bloqueado from quartos where codigo = '0005'"_s), 1);
        }
    }

    void transferringTheStay_data() { columns(); }
    void transferringTheStay()
    {
        QFETCH(bool, afterCommit);
        prepare();
        // A start date and time on 0007 give load() a stay to move.
        m_db->exec(u"update quartos set iniciadata = current_date, iniciahora = '00:00:00' where codigo = '0007'"_s);
        TFormTrocaApto w(*m_logon, u"0007"_s); // 0005 is the one free room
        QVERIFY(w.load());
        w.show();
        cutAtCommit(afterCommit);
        QTest::mouseClick(w.findChild<QPushButton *>(TFormTrocaApto::Names::confirm), Qt::LeftButton);
        expectTold(u"a troca do apartamento 0007 para o 0005 foi gravada"_s,
                   afterCommit ? u"A estadia foi transferida do apartamento 0007 para o 0005."_s
                               : u"A troca do apartamento 0007 para o 0005 não foi gravada"_s);
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0005'"_s), afterCommit ? 1 : 0);
        // 0007 goes from 1 to 2 only when the move lands; otherwise it keeps 1.
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0007'"_s), afterCommit ? 2 : 1);
        QCOMPARE(w.result() == QDialog::Accepted, afterCommit);
        if (!afterCommit) {
            // Still open: confirming again moves the stay.
            m_messages.clear();
            QTest::mouseClick(w.findChild<QPushButton *>(TFormTrocaApto::Names::confirm), Qt::LeftButton);
            QCOMPARE(m_messages, QStringList{u"Estadia transferida do apartamento 0007 para o 0005."_s});
            // The retry carries the stay's nota 31 over to 0005.
            QCOMPARE(count(u"select nota from quartos where codigo = '0005'"_s), 31);
        }
    }

    void closingTheAccount_data() { columns(); }
    void closingTheAccount()
    {
        QFETCH(bool, afterCommit);
        prepare();
        // The account is closed into an open cash, so one is opened first with 10,00.
        QVERIFY(openCash(*m_logon, 10_reais, u"MARIA"_s) > 0);
        stays::AccountRecord record;
        TFormFecharConta w(*m_logon, u"0007"_s, u"SETE"_s, u"Permanencia : 14:05 a 16:20"_s, u"0031"_s,
                           50_reais, &record);
        w.show();
        cutAtCommit(afterCommit);
        QTest::mouseClick(w.findChild<QPushButton *>(TFormFecharConta::Names::confirm), Qt::LeftButton);
        expectTold(u"a conta do apartamento 0007 foi fechada"_s,
                   afterCommit ? u"A conta do apartamento 0007 foi fechada e o pagamento foi gravado."_s
                               : u"A conta do apartamento 0007 não foi fechada"_s);
        QCOMPARE(count(u"select count(*) from financeiro"_s), afterCommit ? 1 : 0);
        QCOMPARE(w.closed(), afterCommit);
        // cdPagto 1 is DINHEIRO, the only payment form prepare() inserts. It stays 0 when the
        // close did not land.
        QCOMPARE(record.cdPagto, afterCommit ? 1 : 0);
    }

    void openingTheCash_data() { columns(); }
    void openingTheCash()
    {
        QFETCH(bool, afterCommit);
        prepare();
        TFormCaixa w(*m_logon);
        w.show();
        QVERIFY(!w.closingMode());
        cutAtCommit(afterCommit);
        QTest::mouseClick(w.findChild<QPushButton *>(TFormCaixa::Names::confirm), Qt::LeftButton);
        // 0001 is the number of the first cash movement in a fresh database.
        expectTold(u"a abertura do caixa foi gravada"_s,
                   afterCommit ? u"O caixa está aberto: movimento número 0001."_s
                               : u"O caixa não foi aberto: continua fechado."_s);
        QCOMPARE(count(u"select caixa from empresa"_s), afterCommit ? 1 : 0);
    }

    void closingTheCash_data() { columns(); }
    void closingTheCash()
    {
        QFETCH(bool, afterCommit);
        prepare();
        // The cash is opened before the window is built, so the window comes up in closing mode
        // for that number.
        const int numero = openCash(*m_logon, 10_reais, u"MARIA"_s);
        TFormCaixa w(*m_logon);
        w.show();
        QVERIFY(w.closingMode());
        QTest::keyClicks(w.findChild<QLineEdit *>(TFormCaixa::Names::countedAmount), u"10"_s);
        cutAtCommit(afterCommit);
        QTest::mouseClick(w.findChild<QPushButton *>(TFormCaixa::Names::confirm), Qt::LeftButton);
        expectTold(u"o fechamento do caixa foi gravado"_s,
                   afterCommit ? u"O caixa número %1 foi fechado."_s.arg(fourDigits(numero))
                               : u"O caixa número %1 não foi fechado: continua aberto."_s.arg(fourDigits(numero)));
        // empresa.caixa holds the number of the open cash and 0 once it is closed.
        QCOMPARE(count(u"select caixa from empresa"_s), afterCommit ? 0 : numero);
    }
};

QTEST_MAIN(TestInDoubtWindows)
#include "test_indoubt_windows.moc"
