/*
 * Turns the rooms into the room board. statePicture maps a stored BLOQUEADO value to a picture
 * index, which also picks the words of the code entry and decideTileClick's action. layoutBoard
 * places tiles and category headings in rows for a given width. readRooms fetches each room with
 * everything a tile shows in one statement. readClickedRoom rereads a single room when its tile is
 * clicked. cashStatusLine writes the status line and cashLineSaysClosed recognises it, so the two
 * must agree on its leading words.
 */
#include "core/main/board.h"

#include "core/app/database.h"
#include "core/app/text.h"
#include "core/main/tilestatus.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

int statePicture(const QVariant &bloqueado)
{
    // A null or invalid BLOQUEADO reads as free.
    if (bloqueado.isNull() || !bloqueado.isValid())
        return PicLivre;
    bool ok = false;
    // The value goes through its trimmed text form, so " 2 " gives the cleaning picture and a
    // non-number gives free.
    const int v = trimCtl(bloqueado.toString()).toInt(&ok);
    if (!ok)
        return PicLivre;
    switch (v) {
    case stays::Ocupado: return PicOcupado;
    case stays::Limpeza: return PicLimpeza;
    case stays::Manutencao: return PicManutencao;
    default: return PicLivre;
    }
}

QString statePictureWord(int picture)
{
    switch (picture) {
    case PicOcupado: return u"OCUPADO"_s;
    case PicLimpeza: return u"LIMPEZA"_s;
    case PicManutencao: return u"MANUTENÇÃO"_s;
    default: return u"LIVRE"_s;
    }
}

QString enterOpensText(int picture)
{
    switch (picture) {
    case PicOcupado: return u"Enter: saída"_s;
    case PicLimpeza: return u"Enter: limpeza"_s;
    case PicManutencao: return u"em manutenção"_s;
    default: return u"Enter: check-in"_s;
    }
}

QString boardTargetText(const QString &typed, const QString &code4, int picture, bool found)
{
    if (!found)
        return u"Quarto: %1 · não existe"_s.arg(typed);
    const QString target = u"%1 %2 · %3"_s.arg(code4, statePictureWord(picture), enterOpensText(picture));
    return typed.isEmpty() ? target : u"Quarto: %1 → %2"_s.arg(typed, target);
}

int codeTag(const QString &codigo)
{
    bool ok = false;
    // " 12 " gives 12, while "A1" gives 0, so all non-numeric codes share tag 0.
    const int v = trimCtl(codigo).toInt(&ok);
    return ok ? v : 0;
}

QString FormataCodigo(const QString &codigo)
{
    const int v = codeTag(codigo);
    // Only the integer reaches fourDigits, so "012" and "12" both give "0012".
    return fourDigits(v);
}

QString tilePictureName(const QString &codigo)
{
    return u"IMG"_s + FormataCodigo(codigo);
}

QString noCategoryHeading()
{
    return u"SEM CATEGORIA (cadastre a categoria para receber hóspedes)"_s;
}

int columnsPerRow(int clientWidth)
{
    // A width of 800 gives (800 - 10) / 154 = 5 columns. Below 164 pixels the formula gives 0,
    // which is raised to 1.
    const int n = (clientWidth - board::Gap) / (board::TileWidth + board::Gap);
    return n <= 0 ? 1 : n;
}

BoardLayout layoutBoard(const QVector<BoardRoom> &rooms, int clientWidth, int headingHeight)
{
    using namespace board;
    BoardLayout out;
    int headingY = Gap;
    int tileTop = 0;
    int row = 0;
    int col = 0;
    QString previous;
    for (const BoardRoom &room : rooms) {
        const QString name = trimCtl(room.categoria);
        // Every group has its heading; rooms without a category (older
        // data: they cannot be checked in) are put under one saying so.
        if (out.tiles.isEmpty() || name != previous) {
            previous = name;
            if (!out.tiles.isEmpty())
                headingY = tileTop + (row + 1) * (TileHeight + Gap) + Gap;
            // The heading shows the name untrimmed; a name that is empty after trimming gets the
            // no-category text instead.
            out.headings.append({name.isEmpty() ? noCategoryHeading() : room.categoria, Gap, headingY});
            tileTop = headingY + headingHeight + Gap;
            row = 0;
            col = 0;
        }
        // The wrap happens before placing a tile, once the current row already holds a full row of
        // tiles.
        if (col >= columnsPerRow(clientWidth)) {
            col = 0;
            ++row;
        }
        TilePlacement t;
        t.codigo = room.codigo;
        t.code4 = FormataCodigo(room.codigo);
        t.tag = codeTag(room.codigo);
        t.x = (TileWidth + Gap) * col + Gap;
        t.y = (TileHeight + Gap) * row + tileTop;
        t.picture = statePicture(room.bloqueado);
        t.reserved = room.reservedToday;
        out.tiles.append(t);
        ++col;
    }
    // The height is the lowest bottom edge of any tile or heading plus one gap. An empty room list
    // gives 0.
    int bottom = 0;
    for (const TilePlacement &t : out.tiles)
        bottom = qMax(bottom, t.y + TileHeight);
    for (const HeadingPlacement &h : out.headings)
        bottom = qMax(bottom, h.y + headingHeight);
    out.height = bottom > 0 ? bottom + Gap : 0;
    return out;
}

namespace {

// One statement for the whole board: the rooms, their category's name and
// rates, what the live tiles tell, the consumption charged to each room,
// the fee of a stay under an agreement, and the house's billing settings
// (the company row joined once to every room).
QVector<BoardRoom> readRooms(Database &db, const QString &orderBy, stays::BillingRules *billing)
{
    // The company row is limited to one and joined on 1 = 1, so every room row carries the same
    // billing settings. The SUM and the agreement-fee subqueries give null when nothing matches,
    // while the reservation count gives 0.
    const ResultSet rs = db.select(
        u"SELECT qt.Codigo, qt.Bloqueado, cat.Nome, qt.IniciaData, qt.IniciaHora, qt.Nota, qt.Hospede, "
        "qt.LimpezaDesde, cat.Valor, cat.Adcional, cat.Pernoite AS PrecoPernoite, e.TipoTaxa, e.Toleranca, "
        "e.Pernoite, e.PernoiteInicio, e.PernoiteFim"
        ", (SELECT COUNT(*) FROM Reservation r WHERE r.Room_ID = qt.ID AND r.Status = 'ACTIVE' AND r.Date_From <= CURRENT_DATE AND r.Date_To >= CURRENT_DATE) AS Reservado "
        ", (SELECT SUM(c.Quant * c.Valor) FROM Consumo c WHERE c.Quarto = qt.Codigo) AS Consumido "
        ", (SELECT r.Taxas FROM Reserva r WHERE qt.Nota > 0 AND r.ID = qt.Nota AND r.Quarto = qt.Codigo "
        "AND r.Checkin = 1) AS TaxaConvenio "
        "FROM Quartos qt LEFT JOIN Categoria cat ON qt.Categoria = cat.ID "
        "LEFT JOIN (SELECT FIRST 1 TipoTaxa, Toleranca, Pernoite, PernoiteInicio, PernoiteFim FROM Empresa) e ON 1 = 1 "_s
            + orderBy);
    // Columns are looked up by name once, then read by index for every row.
    const int cCodigo = rs.column(u"CODIGO"_s), cBloq = rs.column(u"BLOQUEADO"_s), cNome = rs.column(u"NOME"_s),
              cData = rs.column(u"INICIADATA"_s), cHora = rs.column(u"INICIAHORA"_s), cNota = rs.column(u"NOTA"_s),
              cHosp = rs.column(u"HOSPEDE"_s), cLimp = rs.column(u"LIMPEZADESDE"_s), cValor = rs.column(u"VALOR"_s),
              cAdic = rs.column(u"ADCIONAL"_s), cNoite = rs.column(u"PRECOPERNOITE"_s),
              cRes = rs.column(u"RESERVADO"_s), cCons = rs.column(u"CONSUMIDO"_s),
              cTaxa = rs.column(u"TAXACONVENIO"_s);
    QVector<BoardRoom> rooms;
    rooms.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        BoardRoom b;
        b.codigo = variantText(rs.value(r, cCodigo));
        b.bloqueado = rs.value(r, cBloq);
        b.categoria = variantText(rs.value(r, cNome));
        // Reservado is a count, so any active reservation covering today marks the tile.
        b.reservedToday = variantInt(rs.value(r, cRes)) > 0;
        const QVariant d = rs.value(r, cData), t = rs.value(r, cHora), l = rs.value(r, cLimp);
        // A null date, time or cleaning start leaves the field at its invalid default.
        if (!d.isNull())
            b.entryDate = d.toDate();
        if (!t.isNull())
            b.entryTime = t.toTime();
        if (!l.isNull())
            b.limpezaDesde = l.toDateTime();
        b.nota = variantInt(rs.value(r, cNota));
        b.hospede = variantText(rs.value(r, cHosp));
        b.valor = Money::fromVariant(rs.value(r, cValor));
        b.adicional = Money::fromVariant(rs.value(r, cAdic));
        b.pernoite = Money::fromVariant(rs.value(r, cNoite));
        b.consumed = Money::fromVariant(rs.value(r, cCons));
        b.agreementFee = Money::fromVariant(rs.value(r, cTaxa));
        rooms.append(std::move(b));
    }
    // The billing settings come from the same result set, so they cost no extra statement.
    if (billing)
        *billing = stays::billingRules(rs);
    return rooms;
}

} // namespace

QVector<BoardRoom> readBoardRooms(Database &db, stays::BillingRules *billing)
{
    // Rooms whose category is missing or gone come first, together.
    return readRooms(db, u"ORDER BY cat.ID NULLS FIRST, qt.Codigo"_s, billing);
}

QVector<BoardRoom> readRoomStates(Database &db, stays::BillingRules *billing)
{
    QVector<BoardRoom> rooms = readRooms(db, u"ORDER BY qt.Codigo"_s, billing);
    // Category names are cleared because rows ordered by code alone are not grouped by category.
    for (BoardRoom &r : rooms)
        r.categoria.clear();
    return rooms;
}

QString cashStatusLine(int caixa, const QString &operatorName)
{
    // A nonzero caixa is the open movement's number, written by fourDigits.
    if (caixa != 0)
        return u" CAIXA ABERTO         NUMERO: "_s + fourDigits(caixa)
            + u"     OPERADOR: "_s + operatorName;
    return u" CAIXA FECHADO         NUMERO: "_s + u"0000"_s + u"     OPERADOR: "_s;
}

bool cashLineSaysClosed(const QString &line)
{
    // Trimming drops the leading space that cashStatusLine writes, and the first 13 characters are
    // exactly the length of CAIXA FECHADO.
    return trimCtl(line).left(13) == u"CAIXA FECHADO"_s;
}

TileAction decideTileClick(bool cashClosed, const QVariant &bloqueado)
{
    // A closed cash refuses every click before the room state is looked at.
    if (cashClosed)
        return TileAction::RefuseCashClosed;
    switch (statePicture(bloqueado)) {
    case PicManutencao: return TileAction::RefuseMaintenance;
    case PicOcupado: return TileAction::CheckOut;
    case PicLimpeza: return TileAction::Cleaning;
    default: return TileAction::CheckIn;
    }
}

QString cashClosedMessage()
{
    return u"Caixa Fechado. Abrir primeiro o CAIXA! "_s;
}

QString maintenanceMessage()
{
    return u"APARTAMENTO EM MANUTENÇÃO! "_s;
}

ClickedRoom readClickedRoom(Database &db, int tag, const QString &storedCode)
{
    ClickedRoom out;
    // The tag goes back through FormataCodigo, so tag 12 looks up "0012".
    out.code4 = FormataCodigo(QString::number(tag));
    const QString sql = u"select * from quartos where Codigo = :codigo"_s;
    ResultSet rs = db.select(sql, {{"codigo", out.code4}});
    // The second lookup runs only when the first found nothing and the stored code differs, as
    // with a room stored as "12".
    if (rs.isEmpty() && !storedCode.isEmpty() && storedCode != out.code4)
        rs = db.select(sql, {{"codigo", storedCode}});
    if (!rs.isEmpty()) {
        out.found = true;
        out.nome = rs.text(0, u"NOME"_s);
        // The state is read from the database now rather than taken from the tile, so the click
        // acts on the room's current state.
        out.bloqueado = rs.value(0, u"BLOQUEADO"_s);
    }
    return out;
}

} // namespace vellamar
