#include "core/registries/rooms.h"

#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/stays/roomstate.h"

using namespace Qt::Literals::StringLiterals;
using vellamar::stays::RoomState;

namespace vellamar::registries {

const TableSpec &roomsTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t;
        t.table = u"QUARTOS"_s;
        t.key = u"ID"_s;
        t.generator = u"GEN_QUARTOS_ID"_s;
        t.order = u"CODIGO, ID"_s;
        Field nome = makeField(u"NOME"_s, u"Descrição"_s);
        nome.maxLength = 40;
        nome.letterCase = LetterCase::Upper;
        nome.searchable = true;
        Field codigo = makeField(u"CODIGO"_s, u"Codigo"_s);
        codigo.maxLength = 10;
        codigo.searchable = true; // listed beside the name in the search
        codigo.required = true;
        t.fields = {nome, codigo, makeField(u"CATEGORIA"_s, u"Categorias"_s, FieldKind::Integer),
                    makeField(u"BLOQUEADO"_s, u"Em Manutenção"_s, FieldKind::Integer)};
        return t;
    }();
    return tableSpec;
}

const TableSpec &roomGridTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t;
        t.table = u"QUARTOS"_s;
        t.key = u"ID"_s;
        Field codigo = makeField(u"CODIGO"_s, u"Codigo"_s);
        codigo.gridTitle = u"APTO"_s;
        codigo.weight = 6;
        Field categoria = makeField(u"CATNOME"_s, u"Categorias"_s);
        categoria.gridTitle = u"CATEGORIA"_s;
        categoria.maxLength = kCategoryNameInGrid;
        Field nome = makeField(u"NOME"_s, u"Descrição"_s);
        nome.gridTitle = u"DESCRIÇÂO"_s;
        nome.maxLength = 40;
        t.fields = {codigo, categoria, nome};
        return t;
    }();
    return tableSpec;
}

QString noCategoryRefusal()
{
    return u"Escolha a categoria do apartamento: é ela que dá o preço das estadias. Nada foi gravado."_s;
}

QString formatRoomCode(const QString &typed)
{
    const QString t = trimCtl(typed);
    if (t.isEmpty())
        return {};
    bool digits = t.size() <= 9;
    for (const QChar c : t)
        digits = digits && c >= u'0' && c <= u'9';
    const int n = digits ? t.toInt() : 0;
    if (!digits || n < 1 || n > 9999)
        throw Refusal(u"\"%1\" não é um código de apartamento: use só algarismos, sem espaços entre eles "
                      "(de 1 a 9999, por exemplo 12 para 0012)."_s.arg(t));
    return fourDigits(n);
}

RoomStore::RoomStore(Database &db) : m_store(db, roomsTable())
{
    m_store.setBeforeWrite([this](Database &d, Record &values, const QVariant &key, bool isNew) {
        beforeWrite(d, values, key, isNew);
    });
    m_store.setBeforeRemove([this](Database &d, const QVariant &key) { beforeRemove(d, key); });
}

ResultSet RoomStore::rows() const
{
    return db().select(u"SELECT q.ID, q.CODIGO, q.NOME, q.CATEGORIA, q.BLOQUEADO, "
                       "SUBSTRING(c.NOME FROM 1 FOR %1) AS CATNOME "
                       "FROM QUARTOS q LEFT JOIN CATEGORIA c ON c.ID = q.CATEGORIA ORDER BY q.CODIGO, q.ID"_s.arg(
                           kCategoryNameInGrid));
}

ResultSet RoomStore::categories() const
{
    return db().select(u"SELECT ID, NOME FROM CATEGORIA ORDER BY NOME, ID"_s);
}

std::optional<Record> RoomStore::findByCode(const QString &code) const
{
    const ResultSet rs = db().select(
        u"SELECT FIRST 1 ID, CODIGO, NOME, CATEGORIA, BLOQUEADO FROM QUARTOS WHERE CODIGO = :codigo ORDER BY ID"_s,
        {{"codigo", code}});
    if (rs.isEmpty())
        return std::nullopt;
    Record r;
    for (int c = 0; c < rs.columnCount(); ++c)
        r.insert(rs.columns().at(c).toUpper(), rs.value(0, c));
    return r;
}

void RoomStore::beforeWrite(Database &d, Record &values, const QVariant &key, bool isNew)
{
    const QString code = values.value(u"CODIGO"_s).toString();
    const bool manutencao = variantInt(values.value(u"BLOQUEADO"_s)) == stays::Manutencao;
    // A room must have a category, and not one that is gone: its stays
    // would be charged nothing. The category's row is locked, so deleting it waits
    // for this save and then finds the room using it (and is refused), or
    // this save waits for the deletion and finds it gone.
    const int categoria = variantInt(values.value(u"CATEGORIA"_s));
    if (categoria <= 0)
        throw Refusal(noCategoryRefusal());
    if (d.select(u"SELECT ID FROM CATEGORIA WHERE ID = :id WITH LOCK"_s, {{"id", categoria}}).isEmpty())
        throw Refusal(u"A categoria escolhida não existe mais (foi excluída em outro terminal). Escolha outra. "
                      "Nada foi gravado."_s);
    if (isNew) {
        // Every workstation adding a room takes the same lock first, so the
        // look for the code below sees any room another one has just added:
        // the second waits for the first, then starts again (update
        // conflict) and finds its room.
        d.select(u"SELECT ID FROM GERAID WITH LOCK"_s);
        const int same = variantInt(
            d.scalar(u"SELECT COUNT(*) FROM QUARTOS WHERE CODIGO = :codigo"_s, {{"codigo", code}}));
        if (same > 0)
            throw Refusal(u"Já existe um apartamento com o código %1. Nada foi gravado."_s.arg(code));
        values.insert(u"BLOQUEADO"_s, int(manutencao ? stays::Manutencao : stays::Livre));
        return;
    }
    const ResultSet now = d.select(u"SELECT BLOQUEADO FROM QUARTOS WHERE ID = :id"_s, {{"id", key}});
    if (now.isEmpty())
        throw Refusal(u"O apartamento %1 foi excluído em outro terminal. Nada foi gravado."_s.arg(code));
    const RoomState state = stays::roomState(now.value(0, 0));
    if (manutencao) {
        if (state == stays::Ocupado)
            throw Refusal(u"O apartamento %1 está ocupado e não pode entrar em manutenção. Nada foi gravado."_s.arg(
                code));
        values.insert(u"BLOQUEADO"_s, int(stays::Manutencao));
    } else if (state == stays::Manutencao) {
        values.insert(u"BLOQUEADO"_s, int(stays::Livre));
    } else {
        values.remove(u"BLOQUEADO"_s); // occupied, cleaning or free: as it is
    }
}

void RoomStore::beforeRemove(Database &d, const QVariant &key)
{
    // Locked, so a check-in on another workstation meanwhile makes one of
    // the two fail instead of leaving a stay without its room.
    const ResultSet rs = d.select(u"SELECT CODIGO, BLOQUEADO, NOTA FROM QUARTOS WHERE ID = :id WITH LOCK"_s,
                                  {{"id", key}});
    if (rs.isEmpty())
        return;
    const QString code = trimCtl(rs.text(0, u"CODIGO"_s));
    const RoomState state = stays::roomState(rs.value(0, u"BLOQUEADO"_s));
    if (state == stays::Ocupado)
        throw Refusal(u"O apartamento %1 está ocupado e não pode ser excluído: a estada em andamento e o seu "
                      "consumo ficariam sem apartamento."_s.arg(code));
    const int nota = rs.integer(0, u"NOTA"_s);
    if (state == stays::Limpeza && nota != 0)
        throw Refusal(u"O apartamento %1 aguarda limpeza e ainda guarda a conta (CONTROLE: %2); não pode ser "
                      "excluído."_s.arg(code, QString::number(nota)));
}

RoomStore::Saved RoomStore::save(const RoomEntry &entry)
{
    const QString code = formatRoomCode(entry.codigo);
    if (code.isEmpty())
        throw Refusal(u"Informe o código do apartamento. Nada foi gravado."_s);
    Record values;
    values.insert(u"CODIGO"_s, code);
    values.insert(u"NOME"_s, entry.nome);
    const int categoria = variantInt(entry.categoria);
    if (categoria <= 0)
        throw Refusal(noCategoryRefusal());
    values.insert(u"CATEGORIA"_s, categoria);
    values.insert(u"BLOQUEADO"_s, int(entry.manutencao ? stays::Manutencao : stays::Livre));
    m_store.normalised(values); // a description too long is refused before anything else

    // The first look decides whether the operator adds or changes a room;
    // a room of that code added elsewhere meanwhile refuses the addition.
    const std::optional<Record> found = findByCode(code);
    if (found && entry.novo)
        throw Refusal(u"Já existe um apartamento com o código %1. Nada foi gravado."_s.arg(code));
    // The base schema holds one GERAID row; an older database may not.
    if (!found && variantInt(db().scalar(u"SELECT COUNT(*) FROM GERAID"_s)) == 0)
        db().exec(u"INSERT INTO GERAID (ID) VALUES (1)"_s);
    return retryOnConflict(db(), [&]() -> Saved {
        if (found) {
            const QVariant key = found->value(u"ID"_s);
            m_store.update(key, values);
            return {key, false};
        }
        return {m_store.insert(values), true};
    });
}

bool RoomStore::remove(const QVariant &key)
{
    return m_store.remove(key);
}

} // namespace vellamar::registries
