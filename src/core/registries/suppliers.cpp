#include "core/registries/suppliers.h"

#include "core/registries/recordstore.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

namespace {

Field entry(const QString &column, const QString &caption, int maxLength, const QString &objectName,
            LetterCase letterCase = LetterCase::Upper)
{
    Field f;
    f.column = column;
    f.caption = caption;
    f.maxLength = maxLength;
    f.letterCase = letterCase;
    f.objectName = objectName;
    return f;
}

} // namespace

const TableSpec &suppliersTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t;
        t.table = u"FORNECEDOR"_s;
        t.key = u"ID"_s;
        t.generator = u"FORNECEDOR"_s;
        t.order = u"ID"_s;
        Field id;
        id.column = u"ID"_s;
        id.caption = u"Codigo"_s;
        id.kind = FieldKind::Integer;
        id.gridTitle = u"Codigo"_s;
        id.objectName = u"DBEdit1"_s;
        id.readOnly = true;
        Field nome = entry(u"NOME"_s, u"Fornecedor"_s, 40, u"DBEdit2"_s);
        nome.searchable = true;
        nome.required = true;
        nome.gridTitle = u"Fornecedor"_s;
        // Written by code, equal to the ID; listed by the look-up.
        Field codigo;
        codigo.column = u"CODIGO"_s;
        codigo.caption = u"Codigo"_s;
        codigo.kind = FieldKind::Integer;
        codigo.searchable = true;
        Field cnpj = entry(u"CNPJ"_s, u"CNPJ/CPF"_s, 20, u"DBEdit7"_s);
        cnpj.searchable = true;
        t.fields = {id,
                    nome,
                    codigo,
                    entry(u"ENDERECO"_s, u"Endereço"_s, 40, u"DBEdit3"_s),
                    entry(u"CIDADE"_s, u"Cidade"_s, 20, u"DBEdit4"_s),
                    entry(u"ESTADO"_s, u"Estado"_s, 2, u"DBEdit5"_s),
                    entry(u"CEP"_s, u"CEP"_s, 9, u"DBEdit6"_s),
                    cnpj,
                    entry(u"ESTADUAL"_s, u"I Estadual/Identidade"_s, 18, u"DBEdit8"_s),
                    entry(u"FONE"_s, u"Telefone"_s, 18, u"DBEdit9"_s),
                    entry(u"FAX"_s, u"Fax"_s, 18, u"DBEdit10"_s),
                    entry(u"EMAIL"_s, u"Email"_s, 40, u"DBEdit11"_s, LetterCase::Lower),
                    entry(u"CONTATO"_s, u"Contato"_s, 40, u"DBEdit12"_s)};
        t.referencedBy = {{u"PRODUTOS"_s, u"FORNECEDOR"_s, u"produto(s)"_s}};
        return t;
    }();
    return tableSpec;
}

void keepSupplierCode(RecordStore &store)
{
    store.setBeforeWrite([](Database &, Record &values, const QVariant &key, bool isNew) {
        if (isNew)
            values.insert(u"CODIGO"_s, key);
        else
            values.remove(u"CODIGO"_s); // the code never changes after the row is made
    });
}

} // namespace vellamar::registries
