#include "core/registries/categories.h"

#include "core/stays/billingconfig.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

const TableSpec &categoriesTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t;
        t.table = u"CATEGORIA"_s;
        t.key = u"ID"_s;
        t.generator = u"CATEGORIA"_s;
        t.order = u"ID"_s;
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
        Field valor;
        valor.column = u"VALOR"_s;
        valor.caption = u"Valor 1 Hora"_s;
        valor.kind = FieldKind::Money;
        valor.gridTitle = u"VALOR"_s;
        valor.objectName = u"DBEdit3"_s;
        Field adicional;
        adicional.column = u"ADCIONAL"_s;
        adicional.caption = u"Demais horas"_s;
        adicional.kind = FieldKind::Money;
        adicional.gridTitle = u"ADCIONAL"_s;
        adicional.objectName = u"DBEdit4"_s;
        t.fields = {id, nome, valor, adicional};
        t.referencedBy = {{u"QUARTOS"_s, u"CATEGORIA"_s, u"apartamento(s)"_s}};
        return t;
    }();
    return tableSpec;
}

PriceCaptions priceCaptions(int tipoTaxa)
{
    if (tipoTaxa == kDailyTipoTaxa)
        return {u"Valor 1 diaria"_s, u"Demais diarias"_s};
    return {u"Valor 1 Hora"_s, u"Demais horas"_s};
}

PriceCaptions priceCaptions(TLogon &logon)
{
    return priceCaptions(loadBillingConfig(logon).periodoMinimo);
}

} // namespace vellamar::registries
