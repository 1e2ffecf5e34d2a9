#include "core/registries/agreementtypes.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

namespace {

Field textField(const QString &column, const QString &caption, int maxLength, const QString &objectName)
{
    Field f;
    f.column = column;
    f.caption = caption;
    f.maxLength = maxLength;
    f.letterCase = LetterCase::Upper;
    f.objectName = objectName;
    return f;
}

} // namespace

const TableSpec &agreementTypesTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t;
        t.table = u"TIPORESERVA"_s;
        t.key = u"ID"_s;
        t.generator = u"TIPORESERVA"_s;
        t.order = u"ID"_s;
        Field id;
        id.column = u"ID"_s;
        id.caption = u"Codigo"_s;
        id.kind = FieldKind::Integer;
        id.gridTitle = u"Codigo"_s;
        id.objectName = u"DBEdit1"_s;
        id.readOnly = true;
        Field nome = textField(u"NOME"_s, u"Descrição"_s, 40, u"DBEdit2"_s);
        nome.searchable = true;
        nome.required = true;
        nome.gridTitle = u"DESCRIÇÂO"_s;
        Field contato = textField(u"CONTATO"_s, u"Contato"_s, 40, u"DBEdit3"_s);
        Field fone = textField(u"FONE"_s, u"Telefone"_s, 20, u"DBEdit4"_s);
        Field taxa;
        taxa.column = u"TAXA"_s;
        taxa.caption = u"Taxa"_s;
        taxa.kind = FieldKind::Money; // its entry is the window's own (comma keys only)
        Field obs;
        obs.column = u"OBS"_s;
        obs.caption = u"Observações"_s;
        obs.kind = FieldKind::Memo;
        obs.maxLength = 2000;
        obs.objectName = u"DBMemo1"_s;
        t.fields = {id, nome, contato, fone, taxa, obs};
        t.referencedBy = {{u"RESERVA"_s, u"CONVENIO"_s, u"reserva(s)"_s}};
        return t;
    }();
    return tableSpec;
}

} // namespace vellamar::registries
