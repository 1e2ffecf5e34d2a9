// The front desk's hot paths, each beside its floor: the same statements run
// bare through the driver in the same process, so the ratio shows what the
// program adds. The benchmark prepares its own embedded database: 1,000
// rooms, a room with 100 consumption lines, 100,000 products.
#include "core/app/money.h"
#include "core/app/companyrow.h"
#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/app/firebird.h"
#include "core/app/schema.h"
#include "core/app/session.h"
#include "core/cash/cash.h"
#include "core/cash/cashreport.h"
#include "core/main/board.h"
#include "core/main/reservations.h"
#include "gui/main/hotelmapgrid.h"
#include "core/stays/checkout.h"
#include "core/stays/closing.h"
#include "core/stays/consumption.h"
#include "core/stock/catalogue.h"
#include "core/stock/posting.h"
#include "core/stock/productsearch.h"
#include "report/output.h"
#include "report/render.h"


#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlError>
#include <QSqlRecord>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;

namespace {

struct Env
{
    QTemporaryDir dir{QDir::tempPath() + u"/vellamar-bench-XXXXXX"_s};
    std::unique_ptr<Database> db;
};
Env *env = nullptr;

const QString CheckOutRoom = u"0001"_s;
const QString ClosingRoom = u"0002"_s;
const QString BoardSql = u"SELECT qt.Codigo, qt.Bloqueado, cat.Nome, (SELECT COUNT(*) FROM Reservation r "
                         "WHERE r.Room_ID = qt.ID AND r.Status = 'ACTIVE' AND r.Date_From <= CURRENT_DATE "
                         "AND r.Date_To >= CURRENT_DATE) AS Reservado FROM Quartos qt LEFT JOIN Categoria cat "
                         "ON qt.Categoria = cat.ID ORDER BY qt.Categoria, qt.Codigo"_s;

// Runs a statement straight on the driver and reads every row.
int bare(const QString &sql, const QList<QPair<QString, QVariant>> &binds = {})
{
    QSqlQuery q(env->db->handle());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const auto &b : binds)
        q.bindValue(b.first, b.second);
    if (!q.exec())
        std::fprintf(stderr, "bare statement failed: %s\n", qPrintable(sql));
    int rows = 0;
    const int cols = q.record().count();
    while (q.next()) {
        for (int c = 0; c < cols; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    if (cols == 0)
        rows = q.numRowsAffected();
    return rows;
}

// PSQL text names its variables with a colon, which the driver would take
// for placeholders when preparing: such text is run as it is.
void runPsql(const QString &sql)
{
    QSqlQuery q(env->db->handle());
    if (!q.exec(sql))
        throw DbError(u"preparação do banco de teste"_s, q.lastError().text(), QString(), sql);
}

// A statement that returns no rows, straight on the driver.
int bareExec(const QString &sql, const QList<QPair<QString, QVariant>> &binds = {})
{
    QSqlQuery q(env->db->handle());
    q.prepare(sql);
    for (const auto &b : binds)
        q.bindValue(b.first, b.second);
    if (!q.exec())
        std::fprintf(stderr, "bare statement failed: %s\n", qPrintable(sql));
    return q.numRowsAffected();
}

void fillConsumption(const QString &room, int lines)
{
    env->db->exec(u"execute procedure BENCH_CONSUMO(:q, :n)"_s, {{"q", room}, {"n", lines}});
}

void occupy(const QString &room)
{
    const QDateTime since = QDateTime::currentDateTime().addSecs(-3 * 3600 - 600);
    env->db->exec(u"update quartos set bloqueado = 1, nota = 77, iniciadata = :d, iniciahora = :h where codigo = :c"_s,
                  {{"d", since.date()}, {"h", QTime(since.time().hour(), since.time().minute())}, {"c", room}});
}

void prepare()
{
    const QString file = env->dir.path() + u"/bench.fdb"_s;
    createDatabase(file);
    env->db = std::make_unique<Database>();
    env->db->open(file);
    createBaseSchema(*env->db);
    session().operatorName = u"BENCH"_s;
    Database &db = *env->db;
    db.exec(u"update empresa set tipotaxa = 1, toleranca = 1, impressora = 'Nao Imprimir'"_s);
    runPsql(u"create procedure BENCH_CONSUMO (q varchar(10), n integer) as declare i integer = 0; begin "
            "while (:i < :n) do begin "
            "insert into consumo (id, quarto, codigo, quant, valor, nome) values "
            "(gen_id(consumo, 1), :q, mod(:i, 500) + 1, 1 + mod(:i, 3), 2.5 + mod(:i, 7), 'PRODUTO ' || :i); "
            "i = :i + 1; end end"_s);
    runPsql(u"execute block as declare i integer = 1; begin while (i <= 10) do begin "
            "insert into categoria (id, nome, valor, adcional) values (:i, 'CATEGORIA ' || :i, 40 + :i, 10); "
            "i = i + 1; end end"_s);
    runPsql(u"execute block as declare i integer = 1; begin while (i <= 1000) do begin "
            "insert into quartos (codigo, nome, categoria, bloqueado) values "
            "(lpad(:i, 4, '0'), 'QUARTO ' || :i, mod(:i, 10) + 1, mod(:i, 4)); "
            "i = i + 1; end end"_s);
    runPsql(u"execute block as declare i integer = 1; declare w varchar(20); begin while (i <= 100000) do begin "
            "w = decode(mod(i, 8), 0, 'CERVEJA', 1, 'AGUA', 2, 'REFRIGERANTE', 3, 'SUCO', 4, 'CHOCOLATE', "
            "5, 'PRESERVATIVO', 6, 'SALGADINHO', 'ENERGETICO'); "
            "insert into produtos (id, codigo, nome, valor) values (:i, :i, :w || ' ' || lpad(:i, 6, '0'), 1 + mod(:i, 40)); "
            "i = i + 1; end end"_s);
    db.exec(u"insert into formapaga (id, nome) values (1, 'DINHEIRO')"_s);
    QString error;
    try {
        openCash(*env->db, 100_reais, session().operatorName);
    } catch (const std::exception &) {
        std::fprintf(stderr, "cash did not open\n");
    }
    occupy(CheckOutRoom);
    fillConsumption(CheckOutRoom, 100);
}

// --- board: the room query and the tile layout ------------------------------

void BM_BoardFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(BoardSql));
}

void BM_Board(benchmark::State &state)
{
    for (auto _ : state) {
        const QVector<BoardRoom> rooms = readBoardRooms(*env->db);
        const BoardLayout layout = layoutBoard(rooms, 1270, 24);
        benchmark::DoNotOptimize(layout.height);
    }
}

// --- check-out shown: settings, room, rates, the stay, 100 lines -----------

void BM_CheckOutFloor(benchmark::State &state)
{
    for (auto _ : state) {
        bare(u"select * from Empresa"_s);
        bare(u"select * from Empresa"_s);
        bare(u"select * from quartos where Codigo = :codigo"_s, {{u":codigo"_s, CheckOutRoom}});
        for (int i = 0; i < 2; ++i) {
            bare(u"select * from quartos \n where codigo = :codigo1"_s, {{u":codigo1"_s, CheckOutRoom}});
            bare(u"select * from categoria\n where ID = :codigo2"_s, {{u":codigo2"_s, 2}});
        }
        bare(u"select * from Consumo  where Quarto = :quarto order by ID"_s, {{u":quarto"_s, CheckOutRoom}});
    }
}

void BM_CheckOut(benchmark::State &state)
{
    for (auto _ : state) {
        const stays::CheckOutView v = stays::loadCheckOut(*env->db, CheckOutRoom, u"QUARTO 1"_s,
                                                           QDateTime::currentDateTime());
        const stays::ConsumptionList c = stays::loadConsumption(*env->db, CheckOutRoom);
        benchmark::DoNotOptimize(stays::grandTotal(v.charge.stayTotal, c.total));
    }
}

// --- closing that account: 100 stock exits, the payment, room, lines -------

void BM_CloseAccountFloor(benchmark::State &state)
{
    const QString exitSql = u"insert into EstFic (id,codigo,valor,data,historico,NFISCAL,caixa, saida) "
                            "values (GEN_ID(ESTFIC,1), :codigo, :valor, :data, :historico, :nfiscal, :caixa, :saida)"_s;
    for (auto _ : state) {
        state.PauseTiming();
        occupy(ClosingRoom);
        fillConsumption(ClosingRoom, 100);
        state.ResumeTiming();
        QSqlDatabase h = env->db->handle();
        if (!h.transaction())
            std::fprintf(stderr, "no transaction: %s\n", qPrintable(h.lastError().text()));
        bareExec(u"update QUARTOS set BLOQUEADO = 2, NOTA = 0 where codigo = :codigo and BLOQUEADO = 1"_s,
             {{u":codigo"_s, ClosingRoom}});
        bare(u"select * from Empresa"_s);
        QList<QList<QVariant>> rows;
        {
            QSqlQuery lines(h);
            lines.setForwardOnly(true);
            lines.prepare(u"select * from Consumo  where Quarto = :quarto order by ID"_s);
            lines.bindValue(u":quarto"_s, ClosingRoom);
            lines.exec();
            // Column positions once: the driver describes the columns anew
            // on every record() call.
            const QSqlRecord rec = lines.record();
            const int codigo = rec.indexOf(u"CODIGO"_s), valor = rec.indexOf(u"VALOR"_s), quant = rec.indexOf(u"QUANT"_s);
            while (lines.next())
                rows.append({lines.value(codigo).toString(), lines.value(valor).toDouble(), lines.value(quant).toDouble()});
            lines.finish();
        }
        for (const auto &r : rows)
            bareExec(exitSql, {{u":codigo"_s, r[0]}, {u":valor"_s, r[1]}, {u":data"_s, QDate::currentDate()},
                           {u":historico"_s, u"Nota:0077 01 DINHEIRO"_s}, {u":nfiscal"_s, 77},
                           {u":caixa"_s, 1}, {u":saida"_s, r[2]}});
        // Each product sold leaves the general stock (one update per code).
        std::map<int, double> sold;
        for (const auto &r : rows)
            sold[r[0].toInt()] += r[2].toDouble();
        for (const auto &[codigo, quant] : sold)
            bareExec(u"update PRODUTOS set ESTGERAL = coalesce(ESTGERAL, 0) - :q where CODIGO = :codigo"_s,
                     {{u":q"_s, quant}, {u":codigo"_s, codigo}});
        bare(u"select * from Empresa"_s);
        bareExec(u"INSERT INTO FINANCEIRO (ID, DATA, HORA, HISTORICO, ATENDENTE, VALOR, NOTA, PERMANENCIA, CAIXA) "
             "VALUES (GEN_ID(FINANCEIRO, 1), :DATA, :HORA, :HISTORICO, :ATENDENTE, :VALOR, :NOTA, :PERMANENCIA,  :CAIXA)"_s,
             {{u":DATA"_s, QDate::currentDate()}, {u":HORA"_s, QTime::currentTime()},
              {u":HISTORICO"_s, u"N:0077 APTO:0002 01 DINHEIRO"_s}, {u":ATENDENTE"_s, u"BENCH"_s},
              {u":VALOR"_s, 100.0}, {u":NOTA"_s, 77}, {u":PERMANENCIA"_s, u"Permanencia : 10:00 a 13:10"_s},
              {u":CAIXA"_s, 1}});
        bareExec(u"Delete from CONSUMO \n  where quarto = :quarto"_s, {{u":quarto"_s, ClosingRoom}});
        h.commit();
        state.counters["exits"] = double(rows.size());
    }
}

void BM_CloseAccount(benchmark::State &state)
{
    stays::ClosingInput in;
    in.code = ClosingRoom;
    in.stayText = u"Permanencia : 10:00 a 13:10"_s;
    in.noteText = u"0077"_s;
    in.amount = 100.0_reais;
    in.form = stays::paymentForms(*env->db).value(0);
    in.operatorName = u"BENCH"_s;
    for (auto _ : state) {
        state.PauseTiming();
        occupy(ClosingRoom);
        fillConsumption(ClosingRoom, 100);
        state.ResumeTiming();
        state.counters["exits"] = stays::closeAccount(*env->db, in).stockExits;
    }
}

} // namespace

BENCHMARK(BM_BoardFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Board)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckOutFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckOut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseAccountFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseAccount)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // A GUI application without a screen: the report benchmarks lay out
    // text and write PDF, which needs the font database.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Env e;
    env = &e;
    try {
        prepare();
    } catch (const DbError &err) {
        std::fprintf(stderr, "could not prepare the database: %s (%s)\n", qPrintable(err.userMessage()),
                     qPrintable(err.engineText()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    env->db.reset();
    env = nullptr;
    return 0;
}

// --- product name search over 100,000 products: one keystroke -------------
// The floor is the statement the look-ups ran, bare; the search answers the
// same rows from the in-memory catalogue after one statement that reads the
// change mark. A common word (12,500 names), a rare one (12) and a missing
// one; then what a load of the catalogue costs (after a product change).

namespace {

const char *const SearchWords[] = {"CERV", "SUCO 0999", "XYZ"};

void BM_ProductSearchFloor(benchmark::State &state)
{
    const QString typed = QString::fromLatin1(SearchWords[state.range(0)]);
    state.SetLabel(SearchWords[state.range(0)]);
    int rows = 0;
    for (auto _ : state)
        rows = bare(u"select first 78 CODIGO, NOME, VALOR from PRODUTOS where NOME like :padrao escape '\\' "
                    "order by NOME"_s,
                    {{u":padrao"_s, u"%"_s + typed + u"%"_s}});
    state.counters["rows"] = rows;
}

void BM_ProductSearch(benchmark::State &state)
{
    const QString typed = QString::fromLatin1(SearchWords[state.range(0)]).toLower();
    state.SetLabel(SearchWords[state.range(0)]);
    stock::searchProductsByName(*env->db, QString(), 1); // loaded once, as at the first keystroke
    int rows = 0;
    for (auto _ : state)
        rows = stock::searchProductsByName(*env->db, typed, 78).rowCount();
    state.counters["rows"] = rows;
}

// The one statement every keystroke adds: the change mark.
void BM_ProductChangeMark(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(stock::Catalogue::currentMark(*env->db));
}

// Loading the catalogue again, as after a product change: 100,000 rows.
void BM_ProductCatalogueReload(benchmark::State &state)
{
    for (auto _ : state) {
        stock::productsChanged(*env->db);
        benchmark::DoNotOptimize(stock::searchProductsByName(*env->db, QString(), 1).rowCount());
    }
}

} // namespace

BENCHMARK(BM_ProductSearchFloor)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductSearch)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductChangeMark)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductCatalogueReload)->Unit(benchmark::kMillisecond);

// --- stock posting: an entry and an exit on one product ---------------------
// Each iteration posts an entry of 2 at cost 3 and an exit of 2, so the
// product's stock stays where it was. The floor runs the same statements
// bare: the row locked, the line's number drawn, the line and the update,
// one commit per posting.


namespace {

constexpr int PostingProduct = 4242;

void postBare(bool entry)
{
    QSqlDatabase h = env->db->handle();
    if (!h.transaction())
        std::fprintf(stderr, "no transaction: %s\n", qPrintable(h.lastError().text()));
    double s = 0, m = 0, valor = 0;
    int id = 0;
    {
        QSqlQuery q(h);
        q.setForwardOnly(true);
        q.prepare(u"select ID, ESTGERAL, MEDIO, VALOR from PRODUTOS where CODIGO = :codigo with lock"_s);
        q.bindValue(u":codigo"_s, PostingProduct);
        q.exec();
        if (q.next()) {
            id = q.value(0).toInt();
            s = q.value(1).toDouble();
            m = q.value(2).toDouble();
            valor = q.value(3).toDouble();
        }
    }
    int line = 0;
    {
        QSqlQuery g(h);
        g.setForwardOnly(true);
        g.exec(u"select gen_id(ESTFIC, 1) from RDB$DATABASE"_s);
        if (g.next())
            line = g.value(0).toInt();
    }
    bareExec(u"insert into ESTFIC (ID, CODIGO, VALOR, DATA, HISTORICO, SAIDA, ENTRADA) "
             "values (:id, :codigo, :valor, :data, :historico, :saida, :entrada)"_s,
             {{u":id"_s, line}, {u":codigo"_s, QString::number(PostingProduct)}, {u":valor"_s, entry ? 5.0 : valor},
              {u":data"_s, QDate::currentDate()}, {u":historico"_s, u"->"_s}, {u":saida"_s, entry ? 0.0 : 2.0},
              {u":entrada"_s, entry ? 2.0 : 0.0}});
    if (entry)
        bareExec(u"update PRODUTOS set ESTGERAL = coalesce(ESTGERAL, 0) + :q, MEDIO = :medio, CUSTO = :custo, "
                 "VALOR = :valor where ID = :id"_s,
                 {{u":q"_s, 2.0}, {u":medio"_s, std::round((s * m + 2.0 * 3.0) / (s + 2.0) * 1000.0) / 1000.0},
                  {u":custo"_s, 3.0}, {u":valor"_s, 5.0}, {u":id"_s, id}});
    else
        bareExec(u"update PRODUTOS set ESTGERAL = coalesce(ESTGERAL, 0) - :q where ID = :id"_s,
                 {{u":q"_s, 2.0}, {u":id"_s, id}});
    h.commit();
}

void preparePostingProduct()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    env->db->exec(u"update PRODUTOS set ESTGERAL = 100, MEDIO = 3, CUSTO = 3, VALOR = 5 where CODIGO = :c"_s,
                  {{"c", PostingProduct}});
}

void BM_StockPostingFloor(benchmark::State &state)
{
    preparePostingProduct();
    for (auto _ : state) {
        postBare(true);
        postBare(false);
    }
    state.counters["postings"] = 2;
}

void BM_StockPosting(benchmark::State &state)
{
    preparePostingProduct();
    const QDate today = QDate::currentDate();
    const stock::Posting entry =
        stock::parsePosting(PostingProduct, {u"1"_s, u"2"_s, u"3"_s, u"5"_s, QString(), QString()}, today);
    const stock::Posting exit = stock::parsePosting(PostingProduct, {u"0"_s, u"2"_s, {}, {}, {}, {}}, today);
    for (auto _ : state) {
        benchmark::DoNotOptimize(stock::postMovement(*env->db, entry).after.estgeral);
        benchmark::DoNotOptimize(stock::postMovement(*env->db, exit).after.estgeral);
    }
    state.counters["postings"] = 2;
}

} // namespace

BENCHMARK(BM_StockPostingFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockPosting)->Unit(benchmark::kMillisecond);

// --- cash report: a movement of 5,000 notes, two products sold on each,
// read, laid out and written as a PDF roll; its floor runs the report's own
// statements bare. Self-contained: its rows go to a movement of their own.
namespace {

constexpr int BenchCaixa = 900000;
constexpr int BenchNotes = 5000;

void prepareCashReport()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Database &db = *env->db;
    db.exec(u"insert into caixa (id, data, valor, atend) values (:id, current_timestamp, 100, 'BENCH')"_s,
            {{"id", BenchCaixa}});
    runPsql(u"execute block as declare i integer = 1; declare n integer; begin while (i <= %1) do begin "
            "n = 500000 + i; "
            "insert into financeiro (id, data, hora, historico, atendente, valor, nota, caixa, permanencia) values "
            "(gen_id(financeiro, 1), current_date, current_time, 'N:' || :n || ' APTO:0001 0' || (1 + mod(:i, 3)) "
            "|| ' FORMA', 'BENCH', 10 + mod(:i, 90) + 0.5, :n, %2, 'Permanencia : 14:05 a 16:20'); "
            "insert into estfic (id, codigo, data, historico, entrada, saida, valor, nfiscal, caixa) values "
            "(gen_id(estfic, 1), mod(:i, 500) + 1, current_date, 'Nota', 0, 1, 5, :n, %2); "
            "insert into estfic (id, codigo, data, historico, entrada, saida, valor, nfiscal, caixa) values "
            "(gen_id(estfic, 1), mod(:i, 500) + 2, current_date, 'Nota', 0, 2, 5, :n, %2); "
            "i = i + 1; end end"_s.arg(BenchNotes)
                .arg(BenchCaixa));
    report::setTemplateFolder(QStringLiteral(VELLAMAR_REPORTS_DIR));
}

void BM_CashReportFloor(benchmark::State &state)
{
    prepareCashReport();
    const QList<QPair<QString, QVariant>> caixa = {{u":caixa"_s, BenchCaixa}};
    for (auto _ : state) {
        int rows = bare(u"select * from EMPRESA"_s);
        rows += bare(u"select * from CAIXA where ID = :id"_s, {{u":id"_s, BenchCaixa}});
        rows += bare(u"select ID, NOTA, HISTORICO, VALOR, PERMANENCIA from FINANCEIRO where CAIXA = :caixa "
                     "order by NOTA, ID"_s,
                     caixa);
        rows += bare(u"select e.NFISCAL, e.SAIDA, p.NOME from (select distinct NOTA from FINANCEIRO where CAIXA = "
                     ":caixa) f join ESTFIC e on e.NFISCAL = f.NOTA left join PRODUTOS p on e.CODIGO = p.CODIGO "
                     "order by e.NFISCAL, e.ID"_s,
                     caixa);
        rows += bare(u"select ID, NOME, DINHEIRO from FORMAPAGA"_s);
        benchmark::DoNotOptimize(rows);
    }
}

// What "Confirmar" does with preview off: the company row, the report rows
// from core, the 80 mm template laid out, the roll written as a PDF.
void BM_CashReport(benchmark::State &state)
{
    prepareCashReport();
    const QString pdf = env->dir.path() + u"/caixa.pdf"_s;
    int rows = 0;
    double height = 0;
    double readMs = 0, layoutMs = 0, pdfMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        const ResultSet empresa = companyRow(*env->db);
        const CashReportData d = cashReport(*env->db, BenchCaixa, empresa.integer(0, u"CAIXA"_s));
        const report::DataSources data = {report::DataTable::fromResultSet(u"frxDBCaixa"_s, d.caixa),
                                          report::DataTable::fromResultSet(u"frxDBFechamento"_s, d.fechamento),
                                          report::DataTable::fromResultSet(u"frxDBEmpresa"_s, empresa)};
        readMs += clock.nsecsElapsed() / 1e6;
        clock.start();
        QString error;
        const report::Document doc = report::prepareReport(u"Caixa_bobina80.fr3"_s, data, &error);
        layoutMs += clock.nsecsElapsed() / 1e6;
        clock.start();
        if (!report::exportPdf(doc, pdf, &error))
            state.SkipWithError(qPrintable(error));
        pdfMs += clock.nsecsElapsed() / 1e6;
        rows = d.caixa.rowCount();
        height = doc.pages.isEmpty() ? 0 : doc.pages.first().size.height();
    }
    // Where the time goes, per run: reading and building the rows, laying
    // them out, writing the PDF.
    const double runs = double(state.iterations());
    state.counters["read_ms"] = readMs / runs;
    state.counters["layout_ms"] = layoutMs / runs;
    state.counters["pdf_ms"] = pdfMs / runs;
    state.counters["rows"] = rows;
    state.counters["roll_m"] = height / 1000.0;
    state.counters["pdf_kB"] = QFileInfo(pdf).size() / 1024.0;
}

} // namespace

BENCHMARK(BM_CashReportFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CashReport)->Unit(benchmark::kMillisecond);

// --- reservation map: 1,000 rooms by 15 days -------------------------------
// The map's two statements (rooms, the window's active reservations), the
// grid drawn into an image the size of the window's grid, and a click on a
// reserved cell (selection, the span looked up, the grid drawn again). The
// floor runs the two statements bare.

QDate mapFirstDay()
{
    return QDate::currentDate();
}

void prepareMap()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Every second room reserved for three days, starting on a day of the
    // window that moves with the room.
    env->db->exec(u"delete from reservation"_s);
    runPsql(u"execute block as declare i integer = 0; declare id integer; begin "
            "for select id from quartos order by codigo into :id do begin "
            "if (mod(i, 2) = 0) then insert into reservation (room_id, guest_name, date_from, date_to) values "
            "(:id, 'HOSPEDE ' || :i, current_date + mod(:i, 13), current_date + mod(:i, 13) + 2); "
            "i = i + 1; end end"_s);
}

const QString MapRoomsSql = u"select ID, CODIGO, NOME from QUARTOS order by CODIGO"_s;
const QString MapSpansSql = u"select RES_ID, ROOM_ID, DATE_FROM, DATE_TO, STATUS, GUEST_NAME from RESERVATION "
                            "where STATUS = 'ACTIVE' and DATE_TO >= :dStart and DATE_FROM <= :dEnd"_s;

void BM_HotelMapFloor(benchmark::State &state)
{
    prepareMap();
    const QDate first = mapFirstDay();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bare(MapRoomsSql));
        benchmark::DoNotOptimize(
            bare(MapSpansSql, {{u":dStart"_s, first}, {u":dEnd"_s, first.addDays(reservations::Days - 1)}}));
    }
}

void BM_HotelMap(benchmark::State &state)
{
    prepareMap();
    const QDate first = mapFirstDay();
    gui::HotelMapGrid grid;
    grid.resize(1000, 680);
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const QVector<RoomInfo> rooms = reservations::loadRooms(*env->db);
        const QVector<ResSpan> spans = reservations::loadSpans(*env->db, first, first.addDays(reservations::Days - 1));
        grid.setData(&rooms, &spans, first, reservations::Days);
        grid.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        grid.setData(nullptr, nullptr, first, reservations::Days);
    }
}

// A click on a reserved cell near the end of the list: the grid scrolls to
// it, finds its span and is drawn again.
void BM_HotelMapClick(benchmark::State &state)
{
    prepareMap();
    const QDate first = mapFirstDay();
    const QVector<RoomInfo> rooms = reservations::loadRooms(*env->db);
    const QVector<ResSpan> spans = reservations::loadSpans(*env->db, first, first.addDays(reservations::Days - 1));
    gui::HotelMapGrid grid;
    grid.resize(1000, 680);
    grid.setData(&rooms, &spans, first, reservations::Days);
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    for (auto _ : state) {
        const int room = 900 + (n++ % 100) / 2 * 2; // reserved rooms: even positions
        const int column = 1 + room % 13 + 1; // the middle day of its three
        grid.select(room, column);
        const ResSpan *s = reservations::findSpan(spans, rooms.at(room).roomId, grid.selDate());
        if (!s) {
            state.SkipWithError("the clicked cell is not reserved");
            break;
        }
        benchmark::DoNotOptimize(s);
        grid.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_HotelMapFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotelMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotelMapClick)->Unit(benchmark::kMillisecond);

// --- the live board: 1,000 occupied rooms with their tooltips -------------
// What building the board costs the program: the one statement, the layout,
// the tile widgets in and near view created, and every tile's time, tooltip
// and accessible texts computed (and set on the widgets that exist); then
// the minute's recomputation alone (no statement). The floor runs the same
// statement bare.

#include "core/main/tilestatus.h"
#include "gui/main/glancestrip.h"
#include "gui/main/roomboard.h"

namespace {

const QString LiveBoardSql =
    u"SELECT qt.Codigo, qt.Bloqueado, cat.Nome, qt.IniciaData, qt.IniciaHora, qt.Nota, qt.Hospede, "
    "qt.LimpezaDesde, cat.Valor, cat.Adcional, cat.Pernoite AS PrecoPernoite, e.TipoTaxa, e.Toleranca, "
    "e.Pernoite, e.PernoiteInicio, e.PernoiteFim"
    ", (SELECT COUNT(*) FROM Reservation r WHERE r.Room_ID = qt.ID AND r.Status = 'ACTIVE' AND r.Date_From <= "
    "CURRENT_DATE AND r.Date_To >= CURRENT_DATE) AS Reservado "
    "FROM Quartos qt LEFT JOIN Categoria cat ON qt.Categoria = cat.ID "
    "LEFT JOIN (SELECT FIRST 1 TipoTaxa, Toleranca, Pernoite, PernoiteInicio, PernoiteFim FROM Empresa) e ON 1 = 1 "
    "ORDER BY qt.Categoria, qt.Codigo"_s;

void prepareLiveBoard()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Every room occupied since a moment of the last day, with a note and a
    // guest or plate.
    runPsql(u"execute block as declare i integer = 0; declare id integer; begin "
            "for select id from quartos order by codigo into :id do begin "
            "update quartos set bloqueado = 1, nota = 1000 + :i, hospede = 'PLACA ' || :i, "
            "iniciadata = dateadd(-mod(:i, 20) hour to current_timestamp), "
            "iniciahora = cast(dateadd(-mod(:i, 20) hour to current_timestamp) as time) where id = :id; "
            "i = i + 1; end end"_s);
}

void BM_LiveBoardFloor(benchmark::State &state)
{
    prepareLiveBoard();
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(LiveBoardSql));
}

void BM_LiveBoard(benchmark::State &state)
{
    prepareLiveBoard();
    gui::RoomBoard board;
    board.resize(1270, 700);
    board.show();
    for (auto _ : state) {
        board.clear();
        stays::BillingRules billing;
        const QVector<BoardRoom> rooms = readBoardRooms(*env->db, &billing);
        board.build(board.layoutFor(rooms));
        board.setRooms(rooms, billing);
    }
    state.counters["tiles"] = board.tileCount();
    state.counters["widgets"] = board.createdTileCount();
    if (board.tileCount() == 0 || board.tileTextsAt(board.tileCount() - 1).toolTip.isEmpty())
        state.SkipWithError("the tiles have no tooltip");
}

void BM_LiveBoardMinute(benchmark::State &state)
{
    prepareLiveBoard();
    gui::RoomBoard board;
    board.resize(1270, 700);
    board.show();
    stays::BillingRules billing;
    const QVector<BoardRoom> rooms = readBoardRooms(*env->db, &billing);
    board.build(board.layoutFor(rooms));
    board.setRooms(rooms, billing);
    clock::ScopedClock at(QDateTime::currentDateTime());
    for (auto _ : state) {
        at.advance(60);
        board.refreshTimes();
    }
}

// The board with the house-at-a-glance strip under the band: the same
// build, the strip's figures summed from the tiles' texts and shown.
void BM_LiveBoardGlance(benchmark::State &state)
{
    prepareLiveBoard();
    QWidget window;
    window.resize(1270, 760);
    auto *strip = new gui::GlanceStrip(&window);
    strip->setGeometry(0, 0, 1270, strip->height());
    auto *board = new gui::RoomBoard(&window);
    board->setGeometry(0, strip->height(), 1270, 700);
    QObject::connect(board, &gui::RoomBoard::glanceChanged, strip, [board, strip] { strip->setGlance(board->glance()); });
    window.show();
    for (auto _ : state) {
        board->clear();
        stays::BillingRules billing;
        const QVector<BoardRoom> rooms = readBoardRooms(*env->db, &billing);
        board->build(board->layoutFor(rooms));
        board->setRooms(rooms, billing);
    }
    state.counters["occupied"] = strip->glance().occupied;
    if (strip->glance().occupied != board->tileCount() || strip->glance().balance <= Money())
        state.SkipWithError("the strip does not show the board");
}

} // namespace

BENCHMARK(BM_LiveBoardFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveBoardGlance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveBoardMinute)->Unit(benchmark::kMillisecond);
