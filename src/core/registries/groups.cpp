/*
 * Describes TIPOS for the generic registry store: a keyed table with one upper-case description,
 * and the PRODUTOS.CLASSE reference that blocks deleting a group in use.
 */
#include "core/registries/groups.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

const TableSpec &groupsTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t = keyedTable(u"TIPOS"_s);
        t.fields = {keyField(u"CODIGO"_s), nameField(u"Descrição"_s, 20, u"DESCRIÇÂO"_s)};
        t.referencedBy = {{u"PRODUTOS"_s, u"CLASSE"_s, u"produto(s)"_s}};
        return t;
    }();
    return tableSpec;
}

} // namespace vellamar::registries
