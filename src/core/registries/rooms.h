// The rooms of the house (table QUARTOS): a four-digit code, a description,
// a category and a state. The code is the key every other window finds a
// room by, so two rooms never share one: a new room is written only after
// the rooms' insert lock is taken and the code is checked again, so two
// workstations adding the same code at the same moment end with one room.
#pragma once

#include "core/app/resultset.h"
#include "core/registries/recordstore.h"

#include <optional>

namespace vellamar::registries {

// QUARTOS as written here: ID from GEN_QUARTOS_ID, "Descrição" (NOME, upper
// case, up to 40, the name search), "Codigo" (CODIGO), CATEGORIA and
// BLOQUEADO (the state).
const TableSpec &roomsTable();
// The rooms' grid: "APTO" (CODIGO), "CATEGORIA" (CATNOME, the category's
// name cut to 15 characters), "DESCRIÇÂO" (NOME); key ID.
const TableSpec &roomGridTable();
constexpr int kCategoryNameInGrid = 15;

// A typed room code in its stored form: its digits as a number with four
// digits ("12" -> "0012"). Blank gives an empty text. Throws Refusal when
// the text is not a number from 1 to 9999 (letters, blanks between digits).
QString formatRoomCode(const QString &typed);

// The refusal of a room saved without a category: a stay in it would be
// charged nothing.
QString noCategoryRefusal();

// What the rooms window saves.
struct RoomEntry
{
    QString codigo;        // as typed; formatted by save()
    QString nome;
    QVariant categoria;    // category ID; null or 0: none
    bool manutencao = false; // "Em Manutenção" ticked
    // The operator is adding this room: a room of that code found at
    // saving (added elsewhere meanwhile) refuses the save instead of being
    // changed.
    bool novo = false;
};

class RoomStore
{
public:
    explicit RoomStore(Database &db);

    RecordStore &records() { return m_store; }
    Database &db() const { return m_store.db(); }

    // Every room for the grid: ID, CODIGO, NOME, CATEGORIA, BLOQUEADO and
    // CATNOME, by code.
    ResultSet rows() const;
    // Every category for the picker: ID, NOME, by name.
    ResultSet categories() const;
    // The room stored with exactly that code (the first when old data holds
    // two): ID, CODIGO, NOME, CATEGORIA, BLOQUEADO.
    std::optional<Record> findByCode(const QString &code) const;
    // At most limit rooms whose description contains typed: ID, NOME, CODIGO.
    ResultSet search(const QString &typed, int limit) const { return m_store.search(typed, limit); }

    struct Saved
    {
        QVariant key;
        bool created = false;
    };
    // Saves the room with the entry's code: changes it when it exists, adds
    // it when it does not. State rules, read from the room as stored at the
    // moment of saving: ticked puts it into maintenance (refused while it is
    // occupied); unticked takes a room in maintenance back to free and
    // leaves any other state alone; a new room starts free or in
    // maintenance. Refusal for a blank or bad code, no category (or one
    // deleted meanwhile), a description too long, a code another
    // workstation has just added; DbError otherwise.
    Saved save(const RoomEntry &entry);
    // Deletes the room; refused (Refusal) while it is occupied or waits for
    // cleaning with a note still on it. False when it was already gone.
    bool remove(const QVariant &key);

private:
    void beforeWrite(Database &db, Record &values, const QVariant &key, bool isNew);
    void beforeRemove(Database &db, const QVariant &key);

    RecordStore m_store;
};

} // namespace vellamar::registries
