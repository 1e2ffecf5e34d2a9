#include "core/registries/categories.h"

#include "core/stays/billingconfig.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

const TableSpec &categoriesTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t = keyedTable(u"CATEGORIA"_s);
        t.fields = {keyField(u"Codigo"_s), nameField(u"Descrição"_s, 40, u"DESCRIÇÂO"_s),
                    moneyField(u"VALOR"_s, u"Valor 1 Hora"_s, u"VALOR"_s, u"DBEdit3"_s),
                    moneyField(u"ADCIONAL"_s, u"Demais horas"_s, u"ADCIONAL"_s, u"DBEdit4"_s),
                    // The night price of the overnight rate; empty or 0: the
                    // category sells no night.
                    moneyField(u"PERNOITE"_s, u"Valor Pernoite"_s, u"PERNOITE"_s, u"DBEditPernoite"_s)};
        t.referencedBy = {{u"QUARTOS"_s, u"CATEGORIA"_s, u"apartamento(s)"_s}};
        return t;
    }();
    return tableSpec;
}

PriceCaptions priceCaptions(int tipoTaxa)
{
    if (tipoTaxa == kDailyTipoTaxa)
        return {u"Valor 1 diaria"_s, u"Demais diarias"_s};
    // The minimum period as the house bills it: "Valor período mínimo (02h)".
    static const int hours[] = {1, 2, 3, 4, 6};
    const int h = tipoTaxa >= 0 && tipoTaxa < 5 ? hours[tipoTaxa] : 1;
    return {u"Valor período mínimo (%1h)"_s.arg(h, 2, 10, QLatin1Char('0')), u"Demais horas"_s};
}

PriceCaptions priceCaptions(Database &db)
{
    return priceCaptions(loadBillingConfig(db).periodoMinimo);
}

} // namespace vellamar::registries
