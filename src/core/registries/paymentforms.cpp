#include "core/registries/paymentforms.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

const TableSpec &paymentFormsTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t;
        t.table = u"FORMAPAGA"_s;
        t.key = u"ID"_s;
        t.generator = u"FORMAPAGA"_s;
        t.order = u"ID"_s;
        t.maxKey = kMaxPaymentFormId;
        Field id;
        id.column = u"ID"_s;
        id.caption = u"Codigo"_s;
        id.kind = FieldKind::Integer;
        id.gridTitle = u"Codigo"_s;
        id.objectName = u"DBEdit1"_s;
        id.readOnly = true;
        Field nome;
        nome.column = u"NOME"_s;
        nome.caption = u"Descrição"_s;
        nome.maxLength = 40;
        nome.letterCase = LetterCase::Upper;
        nome.searchable = true;
        nome.required = true;
        nome.gridTitle = u"DESCRIÇÂO"_s;
        nome.objectName = u"DBEdit2"_s;
        t.fields = {id, nome};
        return t;
    }();
    return tableSpec;
}

} // namespace vellamar::registries
