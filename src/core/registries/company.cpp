/*
 * Reads and writes the house's identification in the single EMPRESA row through a RecordStore
 * built from companyTable(). readCompany returns the stored row, or every described column set to
 * a null value when the row is absent. saveCompany updates that row and replaces the refusal for a
 * missing row with a message about this database.
 */
#include "core/registries/company.h"

#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/registries/recordstore.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

const TableSpec &companyTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t;
        t.table = u"EMPRESA"_s;
        // readCompany and saveCompany pass the store an empty key, relying on this description
        // being a single-row table.
        t.key.clear(); // the house's one row
        t.fields = {textField(u"EMPRESA"_s, u"Empresa"_s, 40, u"DBEdit1"_s),
                    textField(u"ENDERECO"_s, u"Endereço"_s, 40, u"DBEdit2"_s),
                    textField(u"CIDADE"_s, u"Cidade"_s, 20, u"DBEdit3"_s),
                    textField(u"ESTADO"_s, u"Estado"_s, 2, u"DBEdit4"_s),
                    textField(u"CNPJ"_s, u"CNPJ"_s, 20, u"DBEdit5"_s),
                    textField(u"IESTADUAL"_s, u"I Estadual"_s, 20, u"DBEdit6"_s)};
        return t;
    }();
    return tableSpec;
}

const QStringList &companyIdentityColumns()
{
    static const QStringList columns{u"EMPRESA"_s, u"ENDERECO"_s, u"CIDADE"_s, u"ESTADO"_s};
    return columns;
}

Record readCompany(Database &db)
{
    RecordStore store(db, companyTable());
    if (std::optional<Record> row = store.read({}))
        return *row;
    // Null values for every column, so callers find each field present, as they would in a stored
    // row.
    Record empty;
    for (const Field &f : companyTable().fields)
        empty.insert(f.column, QVariant());
    return empty;
}

void saveCompany(Database &db, const Record &values)
{
    RecordStore store(db, companyTable());
    try {
        store.update({}, values);
    } catch (const Refusal &r) {
        // The store's word for a missing row speaks of another terminal;
        // here the row is the house's own and was never there.
        if (!store.read({}))
            throw Refusal(u"Este banco de dados não tem o registro da empresa. Nada foi gravado."_s);
        throw;
    }
}

} // namespace vellamar::registries
