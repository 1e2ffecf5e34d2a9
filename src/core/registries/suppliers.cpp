/*
 * Describes the supplier table once and keeps its CODIGO column tied to the key. suppliersTable
 * builds the description on its first call. keepSupplierCode installs a before-write hook on a
 * store over that description, and the hook replaces any hook set earlier on that store.
 */
#include "core/registries/suppliers.h"

#include "core/registries/recordstore.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

const TableSpec &suppliersTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t = keyedTable(u"FORNECEDOR"_s);
        const Field id = keyField(u"Codigo"_s);
        const Field nome = nameField(u"Fornecedor"_s, 40, u"Fornecedor"_s);
        // Written by code, equal to the ID; listed by the look-up.
        Field codigo = makeField(u"CODIGO"_s, u"Codigo"_s, FieldKind::Integer);
        codigo.searchable = true;
        Field cnpj = textField(u"CNPJ"_s, u"CNPJ/CPF"_s, 20, u"DBEdit7"_s);
        cnpj.searchable = true;
        cnpj.gridTitle = u"CNPJ/CPF"_s;
        Field fone = textField(u"FONE"_s, u"Telefone"_s, 18, u"DBEdit9"_s);
        fone.gridTitle = u"Telefone"_s;
        // NOME comes before CODIGO and CNPJ in this list, so searchField() picks NOME as the
        // search filter; the other two searchable fields are only listed beside it.
        t.fields = {id,
                    nome,
                    codigo,
                    textField(u"ENDERECO"_s, u"Endereço"_s, 40, u"DBEdit3"_s),
                    textField(u"CIDADE"_s, u"Cidade"_s, 20, u"DBEdit4"_s),
                    textField(u"ESTADO"_s, u"Estado"_s, 2, u"DBEdit5"_s),
                    textField(u"CEP"_s, u"CEP"_s, 9, u"DBEdit6"_s),
                    cnpj,
                    textField(u"ESTADUAL"_s, u"I Estadual/Identidade"_s, 18, u"DBEdit8"_s),
                    fone,
                    textField(u"FAX"_s, u"Fax"_s, 18, u"DBEdit10"_s),
                    textField(u"EMAIL"_s, u"Email"_s, 40, u"DBEdit11"_s, LetterCase::Lower),
                    textField(u"CONTATO"_s, u"Contato"_s, 40, u"DBEdit12"_s)};
        t.referencedBy = {{u"PRODUTOS"_s, u"FORNECEDOR"_s, u"produto(s)"_s}};
        return t;
    }();
    return tableSpec;
}

void keepSupplierCode(RecordStore &store)
{
    // The hook runs once the key is known. A new row gets CODIGO equal to that key. An update
    // drops CODIGO from the values, so the stored code is never rewritten, even when a caller
    // sends one.
    store.setBeforeWrite([](Database &, Record &values, const QVariant &key, bool isNew) {
        if (isNew)
            values.insert(u"CODIGO"_s, key);
        else
            values.remove(u"CODIGO"_s); // the code never changes after the row is made
    });
}

} // namespace vellamar::registries
