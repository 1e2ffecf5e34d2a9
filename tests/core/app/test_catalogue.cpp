// A database made before the upgrade's objects existed, once upgraded, must
// hold exactly what a new database holds: the same tables, columns (type,
// size, order, nullability, default), indexes, generators and triggers.
#include "core/app/database.h"
#include "core/app/schema.h"
#include "support/testdb.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

QString cell(const ResultSet &rs, int r, int c)
{
    const QVariant v = rs.value(r, c);
    if (v.isNull())
        return u"<null>"_s;
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray()).trimmed();
    return v.toString().trimmed();
}

// Engine-made names (RDB$PRIMARY12, INTEG_34) depend on creation order, not
// on what the object is.
QString normalised(QString text)
{
    static const QRegularExpression made(u"\\b(RDB\\$\\w+?|INTEG_)\\d+\\b"_s);
    return text.replace(made, u"\\1#"_s);
}

// One line per catalogue fact, in a stable order.
QStringList catalogue(Database &db)
{
    const QStringList queries = {
        // Columns in their order inside each table.
        u"select 'COLUMN', rf.rdb$relation_name, rf.rdb$field_name, f.rdb$field_type, f.rdb$field_sub_type, "
        "f.rdb$field_length, f.rdb$field_scale, f.rdb$field_precision, f.rdb$character_length, "
        "f.rdb$character_set_id, rf.rdb$null_flag, rf.rdb$default_source "
        "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
        "where coalesce(r.rdb$system_flag, 0) = 0 order by rf.rdb$relation_name, rf.rdb$field_position"_s,
        u"select 'INDEX', i.rdb$index_name, i.rdb$relation_name, i.rdb$unique_flag, i.rdb$index_type, "
        "i.rdb$index_inactive, s.rdb$field_name from rdb$indices i "
        "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
        "where coalesce(i.rdb$system_flag, 0) = 0 order by i.rdb$relation_name, i.rdb$index_name, "
        "s.rdb$field_position"_s,
        u"select 'CONSTRAINT', rdb$relation_name, rdb$constraint_type, rdb$index_name from rdb$relation_constraints "
        "where rdb$relation_name not starting with 'RDB$' and rdb$relation_name not starting with 'MON$' "
        "and rdb$relation_name not starting with 'SEC$' order by 2, 3, 4"_s,
        u"select 'GENERATOR', rdb$generator_name from rdb$generators where coalesce(rdb$system_flag, 0) = 0 "
        "order by 2"_s,
        u"select 'TRIGGER', rdb$trigger_name, rdb$relation_name, rdb$trigger_type, rdb$trigger_sequence, "
        "rdb$trigger_inactive, rdb$trigger_source from rdb$triggers where coalesce(rdb$system_flag, 0) = 0 "
        "order by 2"_s,
    };
    QStringList lines;
    for (const QString &sql : queries) {
        const ResultSet rs = db.select(sql);
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList parts;
            for (int c = 0; c < rs.columnCount(); ++c)
                parts << cell(rs, r, c);
            lines << normalised(parts.join(u" | "_s));
        }
    }
    return lines;
}

// What a database made before this version holds: no ADCIONAL, TOLERANCA,
// PERMANENCIA, cash-close or room guest/cleaning columns, no password hash
// nor login failure columns, no RESERVATION (table, generator,
// index), no product change marks (table, generator, trigger) nor barcode
// index, none of our
// triggers nor the room-key generator; rooms keyed by hand.
std::unique_ptr<Database> oldDatabase(const TempHome &home, const QString &server)
{
    auto db = freshDatabase(home, server);
    for (const QString &sql :
         {// The activity log's triggers (first: they name columns dropped
          // below) and its key generator.
          u"DROP TRIGGER BI_HISTORICO"_s, u"DROP TRIGGER AIUD_QUARTOS_LOG"_s, u"DROP TRIGGER AI_FINANCEIRO_LOG"_s,
          u"DROP TRIGGER AU_EMPRESA_LOG"_s, u"DROP TRIGGER AI_ESTFIC_LOG"_s, u"DROP TRIGGER AIUD_PRODUTOS_LOG"_s,
          u"DROP TRIGGER AIUD_CATEGORIA_LOG"_s, u"DROP TRIGGER AIUD_QUILLON_LOG"_s,
          u"DROP TRIGGER AIUD_FORMAPAGA_LOG"_s, u"DROP TRIGGER AIUD_RESERVATION_LOG"_s, u"DROP GENERATOR HISTORICO"_s,
          u"DROP TRIGGER AIUD_RESERVATION_AVISO"_s,
          u"DROP TRIGGER BI_RESERVATION"_s, u"DROP TRIGGER BI_QUARTOS"_s, u"DROP TRIGGER AIUD_QUARTOS_AVISO"_s,
          u"DROP TRIGGER AU_EMPRESA_CAIXA"_s, u"DROP TABLE RESERVATION"_s, u"DROP GENERATOR GEN_RESERVATION_ID"_s,
          u"DROP GENERATOR GEN_QUARTOS_ID"_s, u"ALTER TABLE CATEGORIA DROP ADCIONAL"_s,
          u"ALTER TABLE EMPRESA DROP TOLERANCA"_s, u"ALTER TABLE FINANCEIRO DROP PERMANENCIA"_s,
          u"DROP TRIGGER AIUD_PRODUTOS_MUDANCA"_s, u"DROP TABLE PRODUTOS_MUDANCA"_s,
          u"DROP GENERATOR PRODUTOS_VERSAO"_s, u"DROP INDEX IDX_PRODUTOS_CODBARRA"_s,
          // The cash close's columns: the movement's closing, the cash flag.
          u"ALTER TABLE CAIXA DROP FECHAMENTO"_s, u"ALTER TABLE CAIXA DROP OPERADOR_FECHA"_s,
          u"ALTER TABLE CAIXA DROP ESPERADO"_s, u"ALTER TABLE CAIXA DROP CONTADO"_s,
          u"ALTER TABLE FORMAPAGA DROP DINHEIRO"_s, u"ALTER TABLE QUARTOS DROP HOSPEDE"_s,
          u"ALTER TABLE QUARTOS DROP LIMPEZADESDE"_s, u"ALTER TABLE EMPRESA DROP PERNOITE"_s,
          u"ALTER TABLE EMPRESA DROP PERNOITEINICIO"_s, u"ALTER TABLE EMPRESA DROP PERNOITEFIM"_s,
          u"ALTER TABLE CATEGORIA DROP PERNOITE"_s, u"ALTER TABLE EMPRESA DROP SENHACOMPAT"_s,
          u"ALTER TABLE QUILLON DROP SENHAHASH"_s, u"ALTER TABLE QUILLON DROP FALHAS"_s,
          u"ALTER TABLE QUILLON DROP ULTIMAFALHA"_s, u"ALTER TABLE RESERVA DROP ESTADIA"_s,
          u"ALTER TABLE EMPRESA DROP CONTAGEMCEGA"_s, u"ALTER TABLE PRODUTOS DROP MINIMO"_s})
        db->exec(sql);
    db->exec(u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (7, '0001', 'UM', 0)"_s);
    db->exec(u"insert into QUARTOS (ID, CODIGO, NOME, BLOQUEADO) values (12, '0002', 'DOIS', 0)"_s);
    return db;
}

// The lines one list has and the other lacks, for a readable failure.
QString difference(const QStringList &fresh, const QStringList &upgraded)
{
    QStringList out;
    for (const QString &l : fresh)
        if (!upgraded.contains(l))
            out << u"only in the new database:      "_s + l;
    for (const QString &l : upgraded)
        if (!fresh.contains(l))
            out << u"only in the upgraded database: "_s + l;
    if (out.isEmpty() && fresh != upgraded)
        out << u"same facts in another order (column order?)"_s;
    return out.join(QLatin1Char('\n'));
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void upgradedOldDatabaseEqualsNewOne_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void upgradedOldDatabaseEqualsNewOne()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        const QString address = server ? testServer() : QString();
        TempHome freshHome, oldHome;
        auto fresh = freshDatabase(freshHome, address);
        auto old = oldDatabase(oldHome, address);
        const QStringList before = catalogue(*old);
        QVERIFY(before != catalogue(*fresh));

        const UpgradeReport r = runUpgrade(*old);
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join(u"\n"_s)));
        QVERIFY(!r.columnStepsStopped);
        const QStringList expected = catalogue(*fresh);
        const QStringList upgraded = catalogue(*old);
        QVERIFY2(upgraded == expected, qPrintable(difference(expected, upgraded)));

        // A second start adds nothing, on either database.
        QCOMPARE(runUpgrade(*old).definitions, QStringList());
        QCOMPARE(runUpgrade(*fresh).definitions, QStringList());

        // The room key continues after the rooms the old database holds.
        old->exec(u"insert into QUARTOS (CODIGO, NOME, BLOQUEADO) values ('0003', 'TRES', 0)"_s);
        QCOMPARE(old->scalar(u"select ID from QUARTOS where CODIGO = '0003'"_s).toInt(), 13);
    }

    // The comparison itself notices a missing index, a changed column type
    // and a missing trigger, so the test above cannot pass by reading
    // nothing.
    void comparisonNoticesADifference_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named");
        QTest::newRow("index left out") << u"DROP INDEX IDX_RESERVATION_ROOM"_s << u"IDX_RESERVATION_ROOM"_s;
        QTest::newRow("column type") << u"ALTER TABLE FINANCEIRO ALTER PERMANENCIA TYPE VARCHAR(40)"_s
                                     << u"PERMANENCIA"_s;
        QTest::newRow("trigger left out") << u"DROP TRIGGER AU_EMPRESA_CAIXA"_s << u"AU_EMPRESA_CAIXA"_s;
    }
    void comparisonNoticesADifference()
    {
        QFETCH(QString, change);
        QFETCH(QString, named);
        TempHome freshHome, oldHome;
        auto fresh = freshDatabase(freshHome);
        auto old = oldDatabase(oldHome, {});
        runUpgrade(*old);
        old->exec(change);
        const QString diff = difference(catalogue(*fresh), catalogue(*old));
        QVERIFY2(diff.contains(named), qPrintable(diff));
    }

    // A database whose upgrade already made RESERVATION without its index
    // (an earlier version did) gets the index on the next start.
    void reservationIndexIsAddedToAnExistingTable()
    {
        TempHome home;
        auto db = freshDatabase(home);
        db->exec(u"DROP INDEX IDX_RESERVATION_ROOM"_s);
        const UpgradeReport r = runUpgrade(*db);
        QCOMPARE(r.definitions.size(), 1);
        QVERIFY(r.definitions.at(0).startsWith(u"CREATE INDEX IDX_RESERVATION_ROOM"_s));
        QVERIFY(r.problems.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
