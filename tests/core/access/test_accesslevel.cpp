// What needs full access is refused in the core to a connection where a
// cash-only user logged in, whatever window asked: the users, a registry,
// the configuration. Nothing is written; the same work goes through at full
// access.
#include "core/access/login.h"
#include "core/access/users.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/registries/company.h"
#include "core/stays/billingconfig.h"
#include "support/modedatabases.h"
#include "support/refusalof.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

// Each case runs once on the embedded database and once on the server database, both held open by
// m_dbs for the whole test.
class TestAccessLevel : public QObject
{
    Q_OBJECT

    ModeDatabases m_dbs;

private slots:
    void initTestCase() { m_dbs.open(); }
    void cleanupTestCase() { m_dbs.close(); }

    void cashOnlyIsRefused_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("said");
        // work picks the branch in doIt. said is the phrase the refusal must contain after "pode".
        const std::pair<const char *, const char *> rows[] = {
            {"add a user", "alterar os usuários do sistema"},
            {"turn plain passwords off", "alterar os usuários do sistema"},
            {"save the house's registry", "alterar os cadastros"},
            {"save the billing configuration", "alterar a configuração"},
        };
        for (bool server : {false, true})
            for (const auto &[work, said] : rows)
                QTest::addRow("%s: %s", server ? "server" : "embedded", work)
                    << server << QString::fromLatin1(work) << QString::fromUtf8(said);
    }
    void cashOnlyIsRefused()
    {
        VELLAMAR_FETCH_MODE();
        QFETCH(QString, work);
        QFETCH(QString, said);
        Database &db = *m_dbs.get(server);
        // Emptying QUILLON and resetting EMPRESA gives every row the same two users and the same
        // company state, whatever an earlier row did.
        db.exec(u"DELETE FROM QUILLON"_s);
        db.exec(u"UPDATE EMPRESA SET EMPRESA = 'POUSADA', SENHACOMPAT = NULL"_s);
        // The users are added with an empty current user, before anyone has logged in on the
        // connection.
        UserAccounts(db, QString()).add(u"CAIXA"_s, u"1"_s, kCashOnly);
        UserAccounts(db, QString()).add(u"GERENTE"_s, u"2"_s, kFullAccess);

        // Runs the chosen work through the core API, under whichever user the gate last confirmed.
        auto doIt = [&] {
            if (work == u"add a user"_s) {
                UserAccounts(db, u"CAIXA"_s).add(u"NOVO"_s, u"3"_s, kFullAccess);
            } else if (work == u"turn plain passwords off"_s) {
                UserAccounts(db, u"CAIXA"_s).setKeepPlainPasswords(false);
            } else if (work == u"save the house's registry"_s) {
                registries::Record company = registries::readCompany(db);
                company.insert(u"EMPRESA"_s, u"OUTRA"_s);
                registries::saveCompany(db, company);
            } else {
                saveBillingConfig(db, loadBillingConfig(db));
            }
        };
        // One row holding the user count and the EMPRESA columns that the four kinds of work would
        // change, so comparing it shows whether anything was written.
        auto state = [&] {
            return db.select(u"SELECT (SELECT COUNT(*) FROM QUILLON) U, EMPRESA, SENHACOMPAT, OPCAO FROM EMPRESA"_s)
                .row(0);
        };

        LoginGate gate;
        QCOMPARE(gate.confirm(db, u"CAIXA"_s, u"1"_s, nullptr), LoginGate::Success);
        const auto before = state();
        const QString refused = refusalOf(doIt);
        // The whole message must match, with the work's own phrase in it; the state check then
        // proves the refused work left nothing behind.
        QVERIFY2(refused == u"Somente um usuário com acesso total ao sistema pode %1. Nada foi feito."_s.arg(said),
                 qPrintable(refused));
        QCOMPARE(state(), before);

        // The same work at full access must go through, with an empty refusal text.
        QCOMPARE(gate.confirm(db, u"GERENTE"_s, u"2"_s, nullptr), LoginGate::Success);
        QCOMPARE(refusalOf(doIt), QString());
        // The connection's level is reset so that the next row starts from the same level.
        db.setOperatorLevel(0);
    }
};

QTEST_GUILESS_MAIN(TestAccessLevel)
#include "test_accesslevel.moc"
