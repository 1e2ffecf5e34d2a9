// The room board as numbers: pictures, codes, tile and heading positions,
// the click decision, and the board's reads on a real database.
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/main/board.h"
#include "support/dbfixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// Layout cases put a heading at y 10 and its tiles at 10 + HH + 10.
constexpr int HH = 20; // heading height used by the layout cases

// Every room is built with BLOQUEADO 0, so the layout cases depend only on the code and the
// category.
QVector<BoardRoom> rooms(const QList<std::pair<QString, QString>> &codeAndCategory)
{
    QVector<BoardRoom> out;
    for (const auto &[code, cat] : codeAndCategory)
        out.append({code, QVariant(0), cat});
    return out;
}

} // namespace

class TestBoard : public QObject
{
    Q_OBJECT
private slots:
    void pictures_data()
    {
        QTest::addColumn<QVariant>("bloqueado");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("word");
        // Only 1, 2 and 3 pick a picture other than free; null, 0, 7 and -1 all read as free.
        QTest::newRow("null") << QVariant() << int(PicLivre) << u"LIVRE"_s;
        QTest::newRow("0") << QVariant(0) << int(PicLivre) << u"LIVRE"_s;
        QTest::newRow("1") << QVariant(1) << int(PicOcupado) << u"OCUPADO"_s;
        QTest::newRow("2") << QVariant(2) << int(PicLimpeza) << u"LIMPEZA"_s;
        QTest::newRow("3") << QVariant(3) << int(PicManutencao) << u"MANUTENÇÃO"_s;
        QTest::newRow("7") << QVariant(7) << int(PicLivre) << u"LIVRE"_s;
        QTest::newRow("-1") << QVariant(-1) << int(PicLivre) << u"LIVRE"_s;
    }
    void pictures()
    {
        QFETCH(QVariant, bloqueado);
        QFETCH(int, picture);
        QFETCH(QString, word);
        QCOMPARE(statePicture(bloqueado), picture);
        // The word is taken from the picture, not from the raw state.
        QCOMPARE(statePictureWord(statePicture(bloqueado)), word);
    }

    void formataCodigo_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("tag");
        // Codes are trimmed and left-padded with zeros to four digits; longer codes are kept
        // whole, text that is not a number and an empty code both give 0 and "0000", and a
        // negative number keeps its sign before the zeros.
        QTest::newRow("12") << u"12"_s << u"0012"_s << 12;
        QTest::newRow("blanks") << u"  7 "_s << u"0007"_s << 7;
        QTest::newRow("four") << u"0101"_s << u"0101"_s << 101;
        QTest::newRow("five digits") << u"12345"_s << u"12345"_s << 12345;
        QTest::newRow("not a number") << u"A1"_s << u"0000"_s << 0;
        QTest::newRow("empty") << QString() << u"0000"_s << 0;
        QTest::newRow("negative") << u"-5"_s << u"-0005"_s << -5;
    }
    void formataCodigo()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, expected);
        QFETCH(int, tag);
        QCOMPARE(FormataCodigo(codigo), expected);
        QCOMPARE(codeTag(codigo), tag);
        // The tile's picture name is "IMG" followed by the padded code.
        QCOMPARE(tilePictureName(codigo), u"IMG"_s + expected);
    }

    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The cases fit a tile pitch of 154 pixels after a 10-pixel margin: 318 = 10 + 2 × 154 is
        // the first width with two columns while 317 still has one, 700 holds four, and any width
        // under 164 still gives one column, never zero.
        QTest::newRow("700") << 700 << 4;
        QTest::newRow("163") << 163 << 1;
        QTest::newRow("100") << 100 << 1;
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("164") << 164 << 1;
        QTest::newRow("318") << 318 << 2;
        QTest::newRow("317") << 317 << 1;
    }
    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(columnsPerRow(width), columns);
    }

    void fiveRoomsOn700()
    {
        const BoardLayout l = layoutBoard(
            rooms({{u"1"_s, u"SUITE"_s}, {u"2"_s, u"SUITE"_s}, {u"3"_s, u"SUITE"_s}, {u"4"_s, u"SUITE"_s},
                   {u"5"_s, u"SUITE"_s}}),
            700, HH);
        QCOMPARE(l.headings.size(), 1);
        QCOMPARE(l.headings[0].text, u"SUITE"_s);
        QCOMPARE(l.headings[0].x, 10);
        QCOMPARE(l.headings[0].y, 10);
        const int top = 10 + HH + 10;
        // Columns step 154 pixels and rows step 106; the fifth tile wraps to a second row at the
        // left margin.
        const QList<QPoint> expected = {{10, top}, {164, top}, {318, top}, {472, top}, {10, top + 106}};
        QCOMPARE(l.tiles.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(QPoint(l.tiles[i].x, l.tiles[i].y), expected[i]);
        // The height is the last row's top, plus 96 for the tile, plus a 10-pixel bottom margin.
        QCOMPARE(l.height, top + 106 + 96 + 10);
    }

    void narrowBoardOneColumn()
    {
        // 150 is under 164, so every tile gets a row of its own, 106 pixels apart.
        const BoardLayout l = layoutBoard(rooms({{u"1"_s, u"A"_s}, {u"2"_s, u"A"_s}, {u"3"_s, u"A"_s}}), 150, HH);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(l.tiles[i].x, 10);
            QCOMPARE(l.tiles[i].y, 10 + HH + 10 + i * 106);
        }
    }

    void roomsWithoutCategoryFirst()
    {
        // Two rooms without category come under a heading that says so;
        // the first named heading sits below their row.
        const BoardLayout l =
            layoutBoard(rooms({{u"1"_s, QString()}, {u"2"_s, u"  "_s}, {u"3"_s, u"LUXO"_s}}), 700, HH);
        QCOMPARE(l.headings.size(), 2);
        QCOMPARE(l.headings[0].text, noCategoryHeading());
        QVERIFY(noCategoryHeading().startsWith(u"SEM CATEGORIA"_s));
        QCOMPARE(l.headings[0].y, 10);
        const int top0 = 10 + HH + 10;
        QCOMPARE(l.tiles[0].y, top0);
        QCOMPARE(l.tiles[1].y, top0);
        QCOMPARE(l.tiles[1].x, 164);
        QCOMPARE(l.headings[1].text, u"LUXO"_s);
        // One row of tiles (106), then 10 pixels of gap, before the LUXO heading.
        QCOMPARE(l.headings[1].y, top0 + 1 * 106 + 10);
        QCOMPARE(l.tiles[2].y, l.headings[1].y + HH + 10);
        QCOMPARE(l.tiles[2].x, 10);
    }

    void headingsBetweenGroups()
    {
        // Same name (blanks aside) shares a heading; an empty name after a
        // named group gets the heading of rooms without a category; the
        // next heading sits 10 pixels below the last row of the previous
        // group (two rows).
        const BoardLayout l = layoutBoard(rooms({{u"1"_s, u"LUXO"_s},
                                                 {u"2"_s, u"LUXO "_s},
                                                 {u"3"_s, u"LUXO"_s},
                                                 {u"4"_s, QString()},
                                                 {u"5"_s, u"SUITE"_s}}),
                                          320, HH); // 2 columns
        QCOMPARE(l.headings.size(), 3);
        const int top1 = 10 + HH + 10;
        // The third tile wraps to the second row.
        QCOMPARE(l.tiles[2].y, top1 + 106); // second row
        QCOMPARE(l.headings[1].text, noCategoryHeading());
        // The no-category heading follows two LUXO rows, so it sits at top1 + 2 × 106 + 10.
        QCOMPARE(l.headings[1].y, top1 + 2 * 106 + 10);
        const int top2 = l.headings[1].y + HH + 10;
        QCOMPARE(l.tiles[3].y, top2);
        // Room 4 fills a single row, so the SUITE heading comes one row and 10 pixels lower.
        QCOMPARE(l.headings[2].y, top2 + 106 + 10);
    }

    // What the board's code entry says before Enter acts.
    void targetText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("picture");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("text");
        // The pattern is the typed code, an arrow, the padded code, the state word, and then what
        // Enter does for that state.
        QTest::newRow("free") << u"12"_s << int(PicLivre) << true << u"Quarto: 12 → 0012 LIVRE · Enter: check-in"_s;
        QTest::newRow("occupied") << u"12"_s << int(PicOcupado) << true << u"Quarto: 12 → 0012 OCUPADO · Enter: saída"_s;
        QTest::newRow("cleaning") << u"12"_s << int(PicLimpeza) << true << u"Quarto: 12 → 0012 LIMPEZA · Enter: limpeza"_s;
        // For maintenance the text gives no Enter action, only that the room is under maintenance.
        QTest::newRow("maintenance") << u"12"_s << int(PicManutencao) << true
                                     << u"Quarto: 12 → 0012 MANUTENÇÃO · em manutenção"_s;
        // With nothing typed, as when moving with the arrows, the "Quarto:" part is left out.
        QTest::newRow("arrows, nothing typed") << QString() << int(PicLivre) << true << u"0012 LIVRE · Enter: check-in"_s;
        // An unknown room shows only the typed code and "não existe", with no padded code or
        // state.
        QTest::newRow("no such room") << u"99"_s << int(PicLivre) << false << u"Quarto: 99 · não existe"_s;
    }
    void targetText()
    {
        QFETCH(QString, typed);
        QFETCH(int, picture);
        QFETCH(bool, found);
        QFETCH(QString, text);
        QCOMPARE(boardTargetText(typed, u"0012"_s, picture, found), text);
    }

    void noRoomsNoHeading()
    {
        // With no rooms there is no heading, and the height is 0 rather than the margins.
        const BoardLayout l = layoutBoard({}, 700, HH);
        QVERIFY(l.tiles.isEmpty());
        QVERIFY(l.headings.isEmpty());
        QCOMPARE(l.height, 0);
    }

    void tileCarriesCodeForms()
    {
        // State 7 reads as free; code4 and tag come from the same rules as FormataCodigo and
        // codeTag.
        const BoardLayout l = layoutBoard({{u"12"_s, QVariant(7), u"A"_s}}, 700, HH);
        QCOMPARE(l.tiles[0].codigo, u"12"_s);
        QCOMPARE(l.tiles[0].code4, u"0012"_s);
        QCOMPARE(l.tiles[0].tag, 12);
        QCOMPARE(l.tiles[0].picture, int(PicLivre));
    }

    void clickDecision_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QVariant>("state");
        QTest::addColumn<int>("action");
        for (const QVariant &s : {QVariant(), QVariant(0), QVariant(1), QVariant(2), QVariant(3), QVariant(7)})
            QTest::addRow("closed %s", qPrintable(s.toString())) << true << s << int(TileAction::RefuseCashClosed);
        QTest::newRow("maintenance") << false << QVariant(3) << int(TileAction::RefuseMaintenance);
        QTest::newRow("occupied") << false << QVariant(1) << int(TileAction::CheckOut);
        QTest::newRow("cleaning") << false << QVariant(2) << int(TileAction::Cleaning);
        QTest::newRow("free") << false << QVariant(0) << int(TileAction::CheckIn);
        // An unknown state and a null one are both treated as free, so the click checks in.
        QTest::newRow("7") << false << QVariant(7) << int(TileAction::CheckIn);
        QTest::newRow("null") << false << QVariant() << int(TileAction::CheckIn);
    }
    void clickDecision()
    {
        QFETCH(bool, closed);
        QFETCH(QVariant, state);
        QFETCH(int, action);
        QCOMPARE(int(decideTileClick(closed, state)), action);
    }

    void cashLine()
    {
        const QString open = cashStatusLine(7, u"MARIA"_s);
        // The cash number is padded to four digits, and an open cash line names the operator.
        QCOMPARE(open, u" CAIXA ABERTO         NUMERO: 0007     OPERADOR: MARIA"_s);
        QVERIFY(!cashLineSaysClosed(open));
        const QString closed = cashStatusLine(0, u"MARIA"_s);
        // Number 0 gives the closed line, with the operator left blank even though a name was
        // passed.
        QCOMPARE(closed, u" CAIXA FECHADO         NUMERO: 0000     OPERADOR: "_s);
        QVERIFY(cashLineSaysClosed(closed));
    }

    void readsOnDatabase()
    {
        // A local fixture, since TestBoard has no init to build one.
        LogonFixture fx;
        Database *db = fx.db.get();
        Database &logon = fx.logon;
        db->exec(u"insert into categoria (id, nome) values (1, 'SUITE')"_s);
        db->exec(u"insert into categoria (id, nome) values (2, 'LUXO')"_s);
        db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0003', 'TRES', 2, 1)"_s);
        db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0001', 'UM', 1, null)"_s);
        db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('12', 'DOZE', 1, 3)"_s);
        // Room '0012' points at category 9, which has no row, and it coexists with room '12',
        // whose code pads to the same four digits.
        db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0012', 'DOZE B', 9, 2)"_s);

        const QVector<BoardRoom> board = readBoardRooms(logon);
        QCOMPARE(board.size(), 4);
        // A missing category first (it reads empty), then by category id
        // and code.
        QCOMPARE(board[0].codigo, u"0012"_s);
        // The missing category reads as empty and sorts first.
        QCOMPARE(board[0].categoria, QString());
        QCOMPARE(board[1].codigo, u"0001"_s);
        QCOMPARE(board[1].categoria, u"SUITE"_s);
        QCOMPARE(board[2].codigo, u"12"_s);
        // LUXO (id 2) comes after SUITE (id 1), so the order follows the category id and not the
        // name.
        QCOMPARE(board[3].categoria, u"LUXO"_s);
        // A null BLOQUEADO is kept as null, not turned into 0.
        QVERIFY(board[1].bloqueado.isNull());

        // A click on the tile of room "12" looks the room up as 0012.
        ClickedRoom c = readClickedRoom(logon, 12, u"12"_s);
        QCOMPARE(c.code4, u"0012"_s);
        QCOMPARE(c.nome, u"DOZE B"_s);
        // State 2 comes from the '0012' row; the '12' row holds 3.
        QCOMPARE(statePicture(c.bloqueado), int(PicLimpeza));
        // Without a room stored as 0012, the code on the tile still finds it.
        db->exec(u"delete from quartos where codigo = '0012'"_s);
        // Once '0012' is gone, the lookup falls back to the tile's own code '12' and still reports
        // the padded code.
        c = readClickedRoom(logon, 12, u"12"_s);
        QVERIFY(c.found);
        QCOMPARE(c.code4, u"0012"_s);
        QCOMPARE(c.nome, u"DOZE"_s);
        // A room deleted since the board was built: not found, reads free.
        c = readClickedRoom(logon, 99, u"99"_s);
        QVERIFY(!c.found);
        // A room that is not found reads as free, so a click on it would check in.
        QCOMPARE(int(decideTileClick(false, c.bloqueado)), int(TileAction::CheckIn));
    }
};

// No GUI application is needed, since the board is tested only as numbers and strings.
QTEST_GUILESS_MAIN(TestBoard)
#include "test_board.moc"
